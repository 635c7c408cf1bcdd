// Which keys press the focused "노드 추가" button, in-process.
#include "GuiTestSupport.h"
#include "phonebook/phonebook.h"

#include <QPushButton>
#include <QTest>

#include <memory>

using namespace testing_support;

// Each data row gets a new form with an empty list and the focus on its button, then sends one
// key. A press adds one row, so the number of root nodes afterwards tells whether the key pressed
// the button.
class ButtonKeysTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TApplication> application;
    QPushButton *button = nullptr;

private slots:
    void init()
    {
        application = testing_support::QtApplication();
        Application->CreateForm(Form1);
        Form1->Show();
        // The cast is not checked at run time; it relies on Button1 being shown by a QPushButton.
        button = static_cast<QPushButton *>(WidgetOf(Form1->Button1));
        QVERIFY(button);
        // Focus needs an active window, so this wait comes before setFocus().
        QVERIFY(QTest::qWaitForWindowActive(FormPeerOf(Form1)->Widget()));
        button->setFocus();
        QVERIFY(button->hasFocus());
    }
    void cleanup()
    {
        application.reset();
        Form1 = nullptr;
    }

    void aKeyPressesTheFocusedButtonOrNot_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        // Expected row count: 1 when the key presses the button, 0 when it must do nothing.
        QTest::addColumn<unsigned>("rows");
        QTest::newRow("Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << 1u;
        QTest::newRow("keypad Enter")
            << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << 1u;
        QTest::newRow("Space") << int(Qt::Key_Space) << Qt::KeyboardModifiers() << 1u;
        // Control turns the press off, for the main Return key here and for the keypad's below.
        QTest::newRow("ctrl+Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ControlModifier)
                                     << 0u;
        QTest::newRow("ctrl+keypad Enter")
            << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::KeypadModifier) << 0u;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << Qt::KeyboardModifiers() << 0u;
    }
    void aKeyPressesTheFocusedButtonOrNot()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(unsigned, rows);
        QTest::keyClick(button, Qt::Key(key), modifiers);
        // Counted from zero, since init() runs again before every data row.
        QCOMPARE(Form1->VirtualStringTree1->RootNodeCount(), rows);
    }
};

int main(int argc, char **argv)
{
    return testing_support::RunGuiTest<ButtonKeysTest>(argc, argv);
}

#include "ButtonKeysTest.moc"
