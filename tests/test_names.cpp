// User names as the trainer takes and shows them: which names draw
// something and may be a user's, the user line cut with an ellipsis and
// whole in its tooltip, and a message box that quotes a name. (Boxes that
// quote a name too long for the screen: tests/wm/test_frames.cpp.)
#include "auser.h"
#include "avocwdw.h"
#include "messagebox.h"
#include "testsupport.h"
#include "tooltips.h"
#include "trainersession.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

const QString invisible
    = QStringLiteral("A user's name needs a visible character and cannot hold invisible formatting characters.");
const QString controlChar = QStringLiteral("A user's name cannot hold a line break or another control character.");
const QString reserved = QStringLiteral("This name is reserved and cannot be a user's name:\n");

// Whether any of the three stores holds the name, in any case.
bool storedAnywhere(const QString& name)
{
    return hasApplication(stores::scores, name) || hasApplication(stores::levels, name)
           || hasApplication(stores::missed, name);
}

// Puts the name into the user dialog's entry, as pasted over what was there.
QLineEdit* pasteName(AUserDialog* dialog, const QString& name)
{
    QLineEdit* entry = control<AUserNameBox>(dialog, ids::win::userNameBox)->entry();
    entry->selectAll();
    entry->insert(name);
    return entry;
}

QString fromUcs4(std::initializer_list<char32_t> code)
{
    return QString::fromUcs4(code.begin(), qsizetype(code.size()));
}

// A real message box as it stood on the screen, answered with a button.
struct SeenBox {
    bool seen = false;
    QString text;
};

// Waits for the next real message box, notes it and answers it.
void answerRealBox(QMessageBox::StandardButton answer, SeenBox& seen)
{
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer, &seen] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->isVisible())
                continue;
            seen.seen = true;
            seen.text = box->text();
            timer->deleteLater();
            box->button(answer)->click();
            return;
        }
    });
    timer->start();
}

} // namespace

class TestNames : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FreshDataDir> data;

private slots:
    void init() { data = std::make_unique<FreshDataDir>(); }
    void cleanup()
    {
        data.reset();
        setMessageBoxHook({});
    }

    // A name must draw something and may hold no invisible formatting; the
    // joiners and selectors of an emoji sequence are part of what it draws.
    // Every door a name comes in by says so alike: the command line, "&Ok"
    // and "&Reset" (which would write a record for it).
    void visibleNameRule_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("told"); // empty: the name is taken

        // Refused: line breaks.
        QTest::newRow("line feed") << QStringLiteral("Bob\nSmith") << controlChar;
        QTest::newRow("next line") << QStringLiteral("Bob\u0085Smith") << controlChar;
        QTest::newRow("line separator") << QStringLiteral("Bob\u2028Smith") << controlChar;
        QTest::newRow("paragraph separator") << QStringLiteral("Bob\u2029Smith") << controlChar;
        // Refused: the reserved last-user record, however it is spelled.
        QTest::newRow("Last User") << QStringLiteral("Last User") << reserved + "Last User";
        QTest::newRow("Last User, long s") << QStringLiteral("La\u017Ft User") << reserved + "La\u017Ft User";
        // Refused: nothing visible.
        QTest::newRow("braille blank") << QStringLiteral("\u2800") << invisible;
        QTest::newRow("object replacement") << QStringLiteral("\uFFFC") << invisible;
        QTest::newRow("object replacement in a name") << QStringLiteral("Ann\uFFFCBob") << invisible;
        QTest::newRow("Hangul filler") << QStringLiteral("\u3164") << invisible;
        QTest::newRow("Hangul choseong filler") << QStringLiteral("\u115F") << invisible;
        QTest::newRow("halfwidth Hangul filler") << QStringLiteral("\uFFA0") << invisible;
        QTest::newRow("two fillers and a blank") << QStringLiteral("\u3164 \u115F") << invisible;
        QTest::newRow("lone combining mark") << QStringLiteral("\u0301") << invisible;
        QTest::newRow("marks on a blank") << QStringLiteral(" \u0301\u0308") << invisible;
        QTest::newRow("blanks only") << QStringLiteral("   ") << invisible;
        QTest::newRow("no-break and ideographic spaces") << QStringLiteral("\u00A0\u3000") << invisible;
        QTest::newRow("joiner alone") << QStringLiteral("\u200D") << invisible;
        QTest::newRow("selector alone") << QStringLiteral("\uFE0F") << invisible;
        // Refused: bidirectional controls.
        QTest::newRow("left-to-right mark") << QStringLiteral("Ann\u200E") << invisible;
        QTest::newRow("right-to-left mark") << QStringLiteral("\u200FAnn") << invisible;
        QTest::newRow("LRE") << QStringLiteral("Ann\u202ABob") << invisible;
        QTest::newRow("RLE") << QStringLiteral("Ann\u202BBob") << invisible;
        QTest::newRow("PDF") << QStringLiteral("Ann\u202CBob") << invisible;
        QTest::newRow("LRO") << QStringLiteral("Ann\u202DBob") << invisible;
        QTest::newRow("RLO") << QStringLiteral("Ann\u202EboB") << invisible;
        QTest::newRow("LRI") << QStringLiteral("Ann\u2066Bob") << invisible;
        QTest::newRow("RLI") << QStringLiteral("Ann\u2067Bob") << invisible;
        QTest::newRow("FSI") << QStringLiteral("Ann\u2068Bob") << invisible;
        QTest::newRow("PDI") << QStringLiteral("Ann\u2069Bob") << invisible;
        QTest::newRow("Arabic letter mark") << QStringLiteral("\u0628\u061C") << invisible;
        QTest::newRow("Hangul filler in a name") << QStringLiteral("Ann\u3164") << QString();
        // Refused: other invisible formatting.
        QTest::newRow("zero-width space") << QStringLiteral("Ann\u200BBob") << invisible;
        QTest::newRow("word joiner") << QStringLiteral("Ann\u2060Bob") << invisible;
        QTest::newRow("byte order mark") << QStringLiteral("\uFEFFAnn") << invisible;
        QTest::newRow("soft hyphen") << QStringLiteral("Ann\u00ADBob") << invisible;
        QTest::newRow("Mongolian vowel separator") << QStringLiteral("Ann\u180E") << invisible;
        QTest::newRow("joiner at the start") << QStringLiteral("\u200DAnn") << invisible;
        QTest::newRow("joiner at the end") << QStringLiteral("Ann\u200D") << invisible;
        QTest::newRow("joiner before a blank") << QStringLiteral("Ann\u200D Bob") << invisible;
        QTest::newRow("selector after a blank") << QStringLiteral("Ann \uFE0F") << invisible;
        QTest::newRow("tag after a letter") << fromUcs4({'A', 'n', 'n', 0xE0041}) << invisible;
        QTest::newRow("flag tags not closed") << fromUcs4({0x1F3F4, 0xE0067, 0xE0062}) << invisible;

        // Taken.
        QTest::newRow("family") << fromUcs4({0x1F468, 0x200D, 0x1F469, 0x200D, 0x1F467, 0x200D, 0x1F466}) << QString();
        QTest::newRow("flag") << fromUcs4({0x1F1EB, 0x1F1F7}) << QString();
        QTest::newRow("rainbow flag") << fromUcs4({0x1F3F3, 0xFE0F, 0x200D, 0x1F308}) << QString();
        QTest::newRow("subdivision flag")
            << fromUcs4({0x1F3F4, 0xE0067, 0xE0062, 0xE0065, 0xE006E, 0xE0067, 0xE007F}) << QString();
        QTest::newRow("heart with selector") << QStringLiteral("\u2764\uFE0F") << QString();
        QTest::newRow("keycap") << QStringLiteral("1\uFE0F\u20E3") << QString();
        QTest::newRow("skin tone") << fromUcs4({0x1F44D, 0x1F3FD}) << QString();
        QTest::newRow("emoji after a name") << (QStringLiteral("Ann ") + fromUcs4({0x2600, 0xFE0F})) << QString();
        QTest::newRow("accents") << QStringLiteral("Zo\u00EB \u00C5ngstr\u00F6m") << QString();
        QTest::newRow("combining accent") << QStringLiteral("Zoe\u0308 Andre\u0301") << QString();
        QTest::newRow("Persian with non-joiner")
            << QStringLiteral("\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645") << QString();
        QTest::newRow("Devanagari with joiner") << QStringLiteral("\u0915\u094D\u200D\u0937") << QString();
        QTest::newRow("Hangul") << QStringLiteral("\uD55C\uAE00") << QString();
        QTest::newRow("punctuation only") << QStringLiteral("...") << QString();
    }
    void visibleNameRule()
    {
        QFETCH(QString, name);
        QFETCH(QString, told);
        const bool taken = told.isEmpty();
        putRecord("Alice", {});

        // Chosen in the user dialog.
        {
            MessageBoxes boxes;
            TrainerSession t({"-uAlice"});
            QPointer<AUserDialog> d = t.open<AUserDialog>(ids::cmd::user);
            QVERIFY(d);
            QCOMPARE(pasteName(d, name)->text(), name);
            press(d, ids::cmd::ok);
            settle();
            QCOMPARE(boxes.texts(), taken ? QStringList() : QStringList {told});
            QCOMPARE(d.isNull(), taken);
            QCOMPARE(t.main->userName, taken ? name : QStringLiteral("Alice"));
            QCOMPARE(t.main->userStatus->text(), "Current User: " + t.main->userName);
            QCOMPARE(hasApplication(stores::scores, name), taken);
        }
        if (taken)
            return;
        QVERIFY(!storedAnywhere(name));

        // Reset in the user dialog: no record for it.
        {
            MessageBoxes boxes;
            TrainerSession t({"-uAlice"});
            QPointer<AUserDialog> d = t.open<AUserDialog>(ids::cmd::user);
            QVERIFY(d);
            pasteName(d, name);
            press(d, ids::cmd::resetUser);
            settle();
            QCOMPARE(boxes.texts(), QStringList {told});
            QVERIFY(!storedAnywhere(name));
        }

        // Named on the command line.
        {
            MessageBoxes boxes;
            TrainerSession t({"/U" + name});
            QCOMPARE(t.main->userName, QStringLiteral("User1"));
            QCOMPARE(boxes.texts(), QStringList {told});
        }
        QVERIFY(!storedAnywhere(name));
    }

    // The stores match names by Unicode case folding, beyond ASCII: a name
    // typed with another of a letter's forms is the same user, and its
    // record is read, not written anew.
    void caseFoldedNames_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::newRow("micro sign and mu") << QStringLiteral("\u00B5ller") << QStringLiteral("\u03BCller");
        QTest::newRow("long s and s") << QStringLiteral("Ro\u017Fa") << QStringLiteral("Rosa");
        QTest::newRow("final and medial sigma") << QStringLiteral("\u039D\u03AF\u03BA\u03BF\u03C2")
                                                << QStringLiteral("\u039D\u03AF\u03BA\u03BF\u03C3");
        QTest::newRow("capital and small sigma") << QStringLiteral("\u03A3\u03BF\u03C6\u03AF\u03B1")
                                                 << QStringLiteral("\u03C3\u03BF\u03C6\u03AF\u03B1");
    }
    void caseFoldedNames()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        putRecord("Alice", {});
        putRecord(stored, {.tests = 3, .correct = 30, .answered = 40, .cheat = 1});
        MessageBoxes boxes;
        TrainerSession t({"-uAlice"});
        QPointer<AUserDialog> d = t.open<AUserDialog>(ids::cmd::user);
        QVERIFY(d);
        pasteName(d, typed);
        press(d, ids::cmd::ok);
        settle();
        QVERIFY(boxes.isEmpty());
        QCOMPARE(t.main->userName, typed);
        QVERIFY(t.checked(ids::cmd::cheat)); // the stored record's option
        QCOMPARE(namesOf(stores::scores), QStringList({"Alice", stored}));
        QCOMPARE(storedInteger(stores::scores, typed, userrecord::tests), 3);
    }

    // The user line cut with an ellipsis where the name does not fit, whole
    // in its tooltip; the tooltip follows the text however it is set.
    void userLineCutWithEllipsis()
    {
        MessageBoxes boxes;
        const QString name(300, QLatin1Char('W'));
        TrainerSession t({"/U" + name});
        NameLabel* line = t.main->userStatus;
        const QString text = "Current User: " + name;
        QCOMPARE(line->text(), text);
        QVERIFY(line->contentsRect().width() < line->fontMetrics().horizontalAdvance(text));
        QCOMPARE(shownToolTip(line), text);

        // What is painted: the text cut where it ends with an ellipsis, as a
        // plain label of the same place would show the cut text.
        QLabel cut(line->fontMetrics().elidedText(text, Qt::ElideRight, line->contentsRect().width()));
        cut.setTextFormat(Qt::PlainText);
        cut.setFont(line->font());
        cut.setContentsMargins(line->contentsMargins());
        cut.setAlignment(line->alignment());
        cut.resize(line->size());
        QVERIFY(cut.text().endsWith(QChar(0x2026)));
        QCOMPARE(line->grab().toImage().convertToFormat(QImage::Format_RGB32),
                 cut.grab().toImage().convertToFormat(QImage::Format_RGB32));

        // Set through its base class, as the score window holds its labels.
        QLabel* asLabel = line;
        asLabel->setText(QStringLiteral("Current User: Ann"));
        QCOMPARE(shownToolTip(line), QString());
        asLabel->setText(text);
        QCOMPARE(shownToolTip(line), text);
    }

    // A real box quoting a short name shows it whole.
    void shortNameShownWhole()
    {
        putRecord("Alice", {});
        putRecord("Bob", {});
        TrainerSession t({"-uAlice"});
        QPointer<AUserDialog> d = t.open<AUserDialog>(ids::cmd::user);
        pasteName(d, QStringLiteral("Bob"));
        SeenBox box;
        answerRealBox(QMessageBox::Cancel, box);
        press(d, ids::cmd::deleteUser);
        QVERIFY(box.seen);
        QCOMPARE(box.text, QStringLiteral("Are you sure you want to delete this user?\nBob"));
        QVERIFY(hasApplication(stores::scores, "Bob"));
    }
};

QTEST_MAIN(TestNames)
#include "test_names.moc"
