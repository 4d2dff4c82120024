// The cleanup utility's one window. Building it deletes the trainer's three
// profile stores, missed words, levels and scores in this order, and lists
// what happened to each, a line per store.
#pragma once

#include <QMainWindow>
#include <QPlainTextEdit>

class RegisterWindow : public QMainWindow {
    Q_OBJECT

public:
    RegisterWindow();
    ~RegisterWindow() override;

    // False when a store could not be deleted: the report says which and
    // why, and the program ends with a non-zero exit code.
    bool complete() const { return complete_; }

private:
    void deleteStore(const char* storeName, const QString& what);

    QPlainTextEdit mle; // id 2051, the read-only report
    bool complete_ = true;
};
