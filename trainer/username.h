// Which names may be a user's: the one rule that every way a name reaches
// the stores goes through (the command line, "&Ok", "&Reset", "&Delete").
#pragma once

#include <QString>

class QWidget;

// "Last User" is the score store's last-user record, whatever the case;
// no user may have that name, nor an empty one.
bool isReservedUserName(const QString& name);

// Why no user may have this name, or empty when one may: a line break or
// another control character would split the user line; a name needs a
// character that draws something (blanks, fillers and marks alone look
// empty), and invisible formatting (zero-width ones, bidi controls) hides in
// it or turns it around, but for the joiners and selectors inside a visible
// sequence such as an emoji.
QString unusableNameReason(const QString& name);

// What the user is told of a name that no user may have ("%1" stands for
// the name); empty when the name may be a user's. An empty name gets no
// message: it is simply no name.
QString userNameRefusal(const QString& name);

// Tells the user, in an information box owned by owner, why the name is
// refused; false when it is not (an empty name is refused without a word).
bool refuseUserName(QWidget* owner, const QString& name);
