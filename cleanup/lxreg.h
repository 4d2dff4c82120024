// The cleanup utility's one window. Building it deletes the trainer's three
// profile stores, missed words, levels and scores in this order, and lists
// what happened to each, a line per store.
#pragma once

#include <QMainWindow>
#include <QPlainTextEdit>
#include <cstdint>

// The cleanup utility's own ids: its window, the report in it, and its two
// icon groups (which hold the same images).
namespace lxreg {
enum : std::uint32_t {
    window = 2050,
    report = 2051,
    windowIcon = 2050,
    otherIcon = 2048,
};
} // namespace lxreg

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

    QPlainTextEdit mle; // lxreg::report, the read-only report
    bool complete_ = true;
};
