// Resource names, control ids and fixed texts of the converters' two windows,
// shared by the skeleton's logic and its Qt skin.
#pragma once

namespace convert {

// The path dialog (resource 200).
inline constexpr int kPathDialogResource = 200;
inline constexpr int kPathEdit = 100;
inline constexpr int kPathEditMaxLength = 256;
inline constexpr int kOriginEditMaxLength = 80;  // the area record's OriginLine field
inline constexpr const char* kPathDialogCaption = "Frontdoor Path";
inline constexpr const char* kOkButtonText = "&Ok";
inline constexpr const char* kCancelButtonText = "&Cancel";

// The progress window (dialog resource "PERCENT_2").
inline constexpr const char* kProgressResource = "PERCENT_2";
inline constexpr const char* kProgressClassName = "PercentApp";
inline constexpr int kLine101 = 101;  // centred
inline constexpr int kLine102 = 102;  // centred
inline constexpr int kLine103 = 103;
inline constexpr int kLine104 = 104;
inline constexpr int kBar201 = 201;
inline constexpr int kBar202 = 202;
inline constexpr const char* kProgressCancelText = "Cancel";
inline constexpr int kTimerMs = 200;

// Progress texts common to every converter (UTF-8).
inline constexpr const char* kWelcomeCaption = "WRMR 0.01 ";
inline constexpr const char* kWelcomeLine101 = "Copi\u00efng Files";
inline constexpr const char* kWelcomeLine102 = "Welcome";
inline constexpr const char* kStartCaption = "Now Copy\u00efng ";
inline constexpr const char* kStartLine101 = "Converting  To :";
inline constexpr const char* kStartLine102 = "Testing ";
inline constexpr const char* kConvertingCaption = "Now Coverting ";

}  // namespace convert
