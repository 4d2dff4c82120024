// The trainer as a user starts it: the start-up window, "&Continue", then
// the main window, for the user of an optional command line.
#pragma once

#include "acopyrt.h"
#include "avocwdw.h"
#include "lxids.h"

#include <QList>
#include <QPointer>
#include <QStringList>

#include <cstdint>
#include <vector>

class QAction;
class QListWidget;

class TrainerSession {
public:
    enum class Start { Continue, AtStartupWindow };

    // args: the command line after the program name, e.g. {"-uAlice"}.
    explicit TrainerSession(const QStringList& args = {}, Start start = Start::Continue);
    ~TrainerSession();
    TrainerSession(const TrainerSession&) = delete;
    TrainerSession& operator=(const TrainerSession&) = delete;

    // "&Continue" on the start-up window.
    void pressContinue();
    // The main window goes, and every window it owns with it.
    void endMain();

    QPointer<AVocabularyWindow> main;
    QPointer<ACopyrightWindow> startup;

    QListWidget* container() const;
    AVocabularyRange* range(std::uint32_t number) const;
    // Puts the container cursor on the range, as a click would.
    void cursorTo(std::uint32_t number) const;
    std::uint32_t cursorRange() const; // 0: no range under the cursor
    std::vector<std::uint32_t> iconIds() const;

    QAction* menuItem(std::uint32_t id) const;
    void trigger(std::uint32_t id) const;
    bool checked(std::uint32_t id) const;
    // Every item a secondary window locks is disabled (enabled), "&Exit" enabled.
    bool menuLocked() const;
    bool menuUnlocked() const;

    // The newest window of that class that the main window owns.
    template <class W>
    W* window() const
    {
        const QList<W*> all = main->findChildren<W*>(QString(), Qt::FindDirectChildrenOnly);
        return all.isEmpty() ? nullptr : all.last();
    }

    // Triggers a menu item and gives the window it opened.
    template <class W>
    W* open(std::uint32_t command)
    {
        trigger(command);
        return window<W>();
    }
};
