// What the list's header answers the Qt header that draws it: a column's
// caption as its display text and nothing else, so that the style's own font,
// alignment and colours apply.
#include "GuiTestSupport.h"
#include "phonebook/phonebook.h"

#include <QHeaderView>
#include <QTest>

using namespace testing_support;

class HeaderModelTest : public QObject
{
    Q_OBJECT

private slots:
    void onlyTheCaptionIsAnswered()
    {
        const auto application = QtApplication();
        Application->CreateForm(Form1);
        const QAbstractItemModel *model = ViewOf(Form1->VirtualStringTree1)->header()->model();
        QVERIFY(model);
        QCOMPARE(model->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral(u"이름"));
        QCOMPARE(model->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral(u"성별"));
        for (const int role :
             {int(Qt::DecorationRole), int(Qt::ToolTipRole), int(Qt::FontRole), int(Qt::TextAlignmentRole),
              int(Qt::ForegroundRole), int(Qt::BackgroundRole), int(Qt::SizeHintRole)})
            QVERIFY2(!model->headerData(0, Qt::Horizontal, role).isValid(),
                     qPrintable(QString::number(role)));
        QVERIFY(!model->headerData(0, Qt::Vertical, Qt::DisplayRole).isValid());
        QVERIFY(!model->headerData(-1, Qt::Horizontal, Qt::DisplayRole).isValid());
        QVERIFY(!model->headerData(3, Qt::Horizontal, Qt::DisplayRole).isValid());
        Form1 = nullptr;
    }
};

int main(int argc, char **argv)
{
    return testing_support::RunGuiTest<HeaderModelTest>(argc, argv);
}

#include "HeaderModelTest.moc"
