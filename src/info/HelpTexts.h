#pragma once

#include <QString>

struct InfoLinks;

// The fixed texts of the help screens, with the maker's addresses filled in. Lines end in
// carriage return and line feed, the last one too.
namespace HelpTexts {

// resource: the text's file name under :/info/, e.g. "navigation.txt"
QString text(const QString &resource, const InfoLinks &settings);

} // namespace HelpTexts
