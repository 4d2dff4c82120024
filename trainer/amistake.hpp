/*
 * Missed-words window as a widget built from a user name and the main window, with only
 * construction and destruction.
 */
#pragma once

#include <QWidget>
#include <QString>
#include <cstdint>

class AVocabularyWindow;
class AVocabularyRange;

class AMistakeWindow : public QWidget {
    Q_OBJECT
public:
    AMistakeWindow(const QString& user_name, AVocabularyWindow* ownerWnd);
    ~AMistakeWindow() override;
};
