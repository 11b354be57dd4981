// Dumps a JAM base as read by the fidonet-jam package, one JSON object per
// line: {"m": message index (0 for the base), "k": key, "v": value}. Texts are
// given as the hex of their CP437 bytes, so the caller compares bytes exactly.
// Usage: node dump_jam.js <base path without extension>
'use strict';
const JAM = require('fidonet-jam');
const iconv = require('iconv-lite');

const base = JAM(process.argv[2]);
const options = {defaultEncoding: 'cp437', useDefaultIfUnknown: true};
const out = (m, k, v) => process.stdout.write(JSON.stringify({m: m, k: k, v: String(v)}) + '\n');
const hex = (text) => iconv.encode(text === undefined ? '' : text, 'cp437').toString('hex');
const fail = (error) => {
  process.stderr.write(String(error && error.stack || error) + '\n');
  process.exit(1);
};

base.readFixedHeaderInfoStruct((error) => {
  if (error) return fail(error);
  const fixed = base.fixedHeader;
  out(0, 'signature', fixed.Signature.toString('hex'));
  for (const k of ['datecreated', 'modcounter', 'activemsgs', 'passwordcrc', 'basemsgnum']) out(0, k, fixed[k]);
  base.readJDX((error) => {
    if (error) return fail(error);
    out(0, 'size', base.size());
    const next = (n) => {
      if (n > base.size()) return;
      base.readHeader(n, (error, header) => {
        if (error) return fail(error);
        out(n, 'ToCRC', base.indexStructure[n - 1].ToCRC);
        for (const k of ['MessageNumber', 'Attribute', 'Attribute2', 'DateWritten', 'DateReceived', 'DateProcessed',
                         'ReplyTo', 'Reply1st', 'ReplyNext', 'Cost', 'TxtLen', 'MSGIDcrc', 'REPLYcrc',
                         'PasswordCRC', 'TimesRead', 'Revision']) {
          out(n, k, header[k]);
        }
        const decoded = base.decodeHeader(header, options);
        for (const k of ['from', 'to', 'subj', 'origAddr', 'toAddr', 'msgid', 'replyid', 'pid']) {
          out(n, k, hex(decoded[k]));
        }
        out(n, 'kludges', hex(decoded.kludges.join('\n')));
        out(n, 'crc_to', base.crc32(decoded.to || '', {encoding: 'cp437'}));
        out(n, 'crc_msgid', base.crc32(decoded.msgid || '', {encoding: 'cp437'}));
        out(n, 'subfield_ids', header.Subfields.map((s) => s.LoID).join(','));
        // Every subfield as "id:hex of its bytes", in stored order.
        out(n, 'subfields', header.Subfields.map((s) => s.LoID + ':' + Buffer.from(s.Buffer).toString('hex')).join(','));
        // What the package makes of the time zone, SEEN-BY and PATH, and the
        // names it decodes.
        for (const k of ['timezone', 'seenby', 'path']) out(n, k, hex(decoded[k]));
        out(n, 'decoded_keys', Object.keys(decoded).sort().join(','));
        base.decodeMessage(header, options, (error, text) => {
          if (error) return fail(error);
          out(n, 'text', hex(text));
          next(n + 1);
        });
      });
    };
    next(1);
  });
});
