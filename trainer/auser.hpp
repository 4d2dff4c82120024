/*
 * User dialog as a widget built from the main window and a name taken by non-const reference, so
 * the caller's string can be written.
 */
#pragma once

#include <QWidget>
#include <QString>
#include <cstdint>

class AVocabularyWindow;
class AVocabularyRange;

class AUserDialog : public QWidget {
    Q_OBJECT
public:
    AUserDialog(QString& textString, AVocabularyWindow* ownerWnd);
    ~AUserDialog() override;
};
