#pragma once

#include <QString>

namespace velumo::engine {

// The text of an HTML entity named between '&' and ';' (lt, gt, amp, quot, apos, nbsp, #N and
// #xN); empty for a name the text fields do not know.
QString decodeHtmlEntity(const QString& name);

} // namespace velumo::engine
