// A column's caption in the header: the header answers the Qt header that
// draws it the caption as display text and nothing else, so that the style's
// own font, alignment and colours apply; drawn, it stands where a plain Qt
// header would put it across the section.
#include "GuiTestSupport.h"
#include "phonebook/phonebook.h"

#include "qt/QtHeaderView.h"
#include "tree/TreePeer.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include <memory>
#include <string>
#include <utility>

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
        // An invalid answer makes Qt's header fall back on its own font, alignment and colours.
        for (const int role :
             {int(Qt::DecorationRole), int(Qt::ToolTipRole), int(Qt::FontRole), int(Qt::TextAlignmentRole),
              int(Qt::ForegroundRole), int(Qt::BackgroundRole), int(Qt::SizeHintRole)})
            QVERIFY2(!model->headerData(0, Qt::Horizontal, role).isValid(),
                     qPrintable(QString::number(role)));
        QVERIFY(!model->headerData(0, Qt::Vertical, Qt::DisplayRole).isValid());
        // The columns are 0 to 2, so -1 and 3 lie just outside on either side.
        QVERIFY(!model->headerData(-1, Qt::Horizontal, Qt::DisplayRole).isValid());
        QVERIFY(!model->headerData(3, Qt::Horizontal, Qt::DisplayRole).isValid());
        Form1 = nullptr;
    }

    void theCaptionStandsWhereAPlainHeaderPutsIt_data()
    {
        QTest::addColumn<QString>("styleName");
        for (const char *name : {"Fusion", "Windows"})
            QTest::newRow(name) << QString(name);
    }
    void theCaptionStandsWhereAPlainHeaderPutsIt()
    {
        QFETCH(QString, styleName);
        // A widget does not own the style it is given; declared before both headers, this one
        // outlives them.
        const std::unique_ptr<QStyle> style(QStyleFactory::create(styleName));
        QStandardItemModel captions(0, 3);
        captions.setHorizontalHeaderLabels({"이름", "전화번호", "성별"});
        platform::qt::QtHeaderView ours(nullptr);
        QHeaderView plain(Qt::Horizontal);
        // Style, model, palette and size are the same for both, so a difference in ink comes from
        // the header class itself.
        for (QHeaderView *header : {static_cast<QHeaderView *>(&ours), &plain}) {
            header->setStyle(style.get());
            header->setModel(&captions);
            QPalette red = header->palette();
            red.setColor(QPalette::ButtonText, Qt::red);
            header->setPalette(red);
            header->resize(600, 40);
        }
        QCOMPARE(InkRows(ours.grab().toImage()), InkRows(plain.grab().toImage()));
    }

    // Columns added one by one, the view told each time: the header's sections follow, and the model
    // keeps the protocol Qt's views rely on (a reset announced before it happens).
    void theSectionsFollowTheColumnsByQtsModelProtocol()
    {
        const auto application = QtApplication();
        TVirtualStringTree tree(nullptr);
        const QHeaderView *header = ViewOf(&tree)->header();
        QAbstractItemModel *model = header->model();
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        auto &peer = dynamic_cast<platform::backend::TreePeer &>(*tree.Peer());
        QCOMPARE(header->count(), 1); // a list without columns shows one
        const std::u16string captions[] = {u"이름", u"전화번호", u"성별"};
        for (int columns = 1; columns <= 3; ++columns) {
            tree.Header().AddColumn().Text = WideString(captions[columns - 1]);
            peer.HeaderChanged();
            QCOMPARE(header->count(), columns);
            QCOMPARE(model->headerData(columns - 1, Qt::Horizontal).toString(),
                     QString::fromStdU16String(captions[columns - 1]));
        }
    }

    // The tree tells its view of new captions; the header on screen shows them at once, the columns as many
    // as before.
    void aNewCaptionShowsAtOnce()
    {
        const auto application = QtApplication();
        Application->CreateForm(Form1);
        Form1->Show();
        QHeaderView *header = ViewOf(Form1->VirtualStringTree1)->header();
        QVERIFY(QTest::qWaitForWindowExposed(FormPeerOf(Form1)->Widget()));
        const QImage before = OnScreen(header);
        Form1->VirtualStringTree1->Header().Column(1).Text = WideString(u"휴대전화");
        dynamic_cast<platform::backend::TreePeer &>(*Form1->VirtualStringTree1->Peer()).HeaderChanged();
        const QImage after = OnScreen(header);
        QVERIFY(after != before);
        QCOMPARE(after, header->grab().toImage().convertToFormat(QImage::Format_RGB32));
        Form1 = nullptr;
    }

private:
    // The first and the last row with red ink left of x = 120.
    static std::pair<int, int> InkRows(const QImage &picture)
    {
        std::pair<int, int> rows{-1, -1};
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < 120; ++x) {
                const QColor c = picture.pixelColor(x, y);
                // Red must lead both other channels by more than 60: (230,160,160) counts as ink,
                // (230,180,180) and every grey do not.
                if (c.red() > c.green() + 60 && c.red() > c.blue() + 60) {
                    // The first row sticks once set and the last moves on: ink in rows 12 to 14
                    // ends as {12, 14}, no ink as {-1, -1}.
                    rows = {rows.first < 0 ? y : rows.first, y};
                    break;
                }
            }
        return rows;
    }
};

int main(int argc, char **argv)
{
    return testing_support::RunGuiTest<HeaderModelTest>(argc, argv);
}

#include "HeaderModelTest.moc"
