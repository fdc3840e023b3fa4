// The main window's envelope tab and the refrigerant-properties window on the small product
// database, on the offscreen platform.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <memory>

#include "envelope_frame.hpp"
#include "main_window.hpp"
#include "property_library.hpp"
#include "refprop_dialog.hpp"
#include "selection_fixture.hpp"
#include "settings_file.hpp"
#include "window_fixture.hpp"

namespace kelvra {
namespace {

// Checks that the main window's envelope tab paints the selected compressor's envelope with a red
// cross at the operating point, moves the cross when new conditions are applied, and copies its
// picture to the clipboard, and that a frame without a model shows a message and turns Clip off.
// CountRed counts pixels that are exactly pure red, so it serves as the sign that the cross was
// painted. The fixture writes the standard window settings before each test, and Start opens the
// window at a fixed size. The menu test swaps the modal run for a runner that reads the dialog and
// returns Rejected.
int CountRed(const QImage& image) {
    int n = 0;
    // Only exact pure red counts, so antialiased edge pixels in other shades of red are left out.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == QColor(Qt::red)) ++n;
    return n;
}

class EnvelopeTabTest : public testing::WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The settings are written here, before Start opens any window, so the window reads them
        // when it is built.
        WriteSettings(testing::StandardWindowSettings());
    }

    std::unique_ptr<TfrmActivity> Start() {
        auto window = OpenWindow();
        // A fixed size gives the grabbed picture a known area to search.
        window->resize(1100, 750);
        return window;
    }
};

TEST_F(EnvelopeTabTest, TheTabPaintsTheSelectedCompressorAndFollowsThePoint) {
    auto window = Start();
    ASSERT_TRUE(window->databaseUsable()) << window->databaseProblem().toStdString();
    ASSERT_NE(window->driver()->selectedModel(), nullptr);
    EXPECT_EQ(window->driver()->selectedModel()->name, "KS-10");

    auto* tabs = window->findChild<QTabWidget*>("pgResults");
    ASSERT_NE(tabs, nullptr);
    TframeEnv* frame = window->envelopeFrame();
    ASSERT_NE(frame, nullptr);
    tabs->setCurrentWidget(frame);
    // Lets the tab react to becoming current before its state is checked.
    QApplication::processEvents();

    EXPECT_TRUE(frame->hasEnvelope());
    EXPECT_EQ(frame->envelope().modelName, "KS-10");
    EXPECT_TRUE(frame->envelope().legend[0].drawn);
    auto* legend1 = frame->findChild<QLabel*>("lbl1");
    ASSERT_NE(legend1, nullptr);
    EXPECT_TRUE(legend1->isVisible());
    EXPECT_EQ(legend1->text(), "Standard");
    EXPECT_FALSE(frame->findChild<QLabel*>("lbl2")->isVisible());
    EXPECT_TRUE(frame->findChild<QPushButton*>("btnClip")->isEnabled());
    ASSERT_TRUE(frame->envelope().operatingPoint.has_value());
    // With the standard conditions the point sits at x = -10, y = 40; the step below shows that x
    // follows evapTemp and y follows condTemp.
    EXPECT_DOUBLE_EQ(frame->envelope().operatingPoint->x, -10);
    EXPECT_DOUBLE_EQ(frame->envelope().operatingPoint->y, 40);

    // the painted tab shows the red cross
    const QImage shown = frame->grab().toImage();
    // More than 8 exactly red pixels are taken as proof that the cross is drawn.
    EXPECT_GT(CountRed(shown), 8);

    // a new point moves the cross
    OperatingConditions c = window->driver()->conditions();
    c.evapTemp = -20;
    c.condTemp = 50;
    window->driver()->applyConditions(c);
    // The frame updates only once the events that applyConditions posts have run.
    QApplication::processEvents();
    ASSERT_TRUE(frame->envelope().operatingPoint.has_value());
    EXPECT_DOUBLE_EQ(frame->envelope().operatingPoint->x, -20);
    EXPECT_DOUBLE_EQ(frame->envelope().operatingPoint->y, 50);

    // "Clip" puts the picture on the clipboard
    frame->findChild<QPushButton*>("btnClip")->click();
    EXPECT_FALSE(QApplication::clipboard()->image().isNull());
}

TEST_F(EnvelopeTabTest, WithoutAModelTheTabSaysSoAndClipIsOff) {
    TframeEnv frame;
    // A null model in compressor mode gives the "No models available" message and an empty
    // picture.
    frame.setModel(nullptr, OperatingConditions(), ActivityMode::Compressors);
    EXPECT_FALSE(frame.hasEnvelope());
    EXPECT_EQ(frame.findChild<QLabel*>("lblEnvMessage")->text(), "No models available");
    EXPECT_FALSE(frame.findChild<QPushButton*>("btnClip")->isEnabled());
    EXPECT_EQ(CountRed(frame.picture()), 0);

    // The same null model in solenoid-valve mode, with the extra true argument, gives the
    // per-model message instead.
    frame.setModel(nullptr, OperatingConditions(), ActivityMode::SolenoidValves, true);
    EXPECT_EQ(frame.findChild<QLabel*>("lblEnvMessage")->text(),
              "No Envelope available for this model");
}

TEST_F(EnvelopeTabTest, ViewMenuOpensTheRefrigerantProperties) {
    auto window = Start();
    ASSERT_TRUE(window->databaseUsable());
    QString title;
    QString pressure;
    // The runner stands in for running the dialog modally. It records the title, and reads the
    // pressure only when the dialog is the refrigerant-properties one, so any other dialog leaves
    // `pressure` empty and fails the check below.
    window->setDialogRunner([&](QDialog& dialog) {
        title = dialog.windowTitle();
        if (auto* props = dynamic_cast<TfrmRefPropDlg*>(&dialog))
            pressure = props->valueLabel("lblHighPress")->text().trimmed();
        return int(QDialog::Rejected);
    });
    auto* action = window->findChild<QAction*>("mnuRefProps");
    ASSERT_NE(action, nullptr);
    action->trigger();
    EXPECT_EQ(title, "Refrigerant Properties");
    // R134a condensing at 40 degC: 10.17 bar
    EXPECT_NEAR(pressure.toDouble(), 10.17, 0.1);
}

}  // namespace
}  // namespace kelvra
