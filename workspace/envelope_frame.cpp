/*
 * Implements the envelope tab widget: a paint area that draws a prebuilt EnvelopePicture, a red
 * message line, and a legend column with a button that copies the plot to the clipboard. setModel
 * and setPoint store the model, operating conditions and mode. rebuild then recomputes the
 * picture, chooses the message, updates the legend and schedules a repaint. The paint area reads
 * hasEnvelope_ and envelope_ straight from the frame, and picture paints the same data into an
 * image, so both draw what the last rebuild produced.
 */
#include "envelope_frame.hpp"

#include <QApplication>
#include <QClipboard>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "compressor.hpp"
#include "language_texts.hpp"
#include "model.hpp"
#include "qt_text.hpp"

namespace kelvra {

namespace {

// This colour is used both to fill the empty plot and as the panel colour passed to PaintEnvelope,
// so the screen and the clipboard image match.
const QColor kPanelColour(0xF0, 0xF0, 0xF0);

// Modes with an integer value of 3 through 6 are treated as component modes. For these modes a
// missing compressor gives either no message or the no-envelope message, never the no-models
// message.
bool IsComponentMode(ActivityMode mode) {
    const auto m = ToInt(mode);
    return m >= 3 && m <= 6;
}

}  // namespace

// The area the plot is painted on.
class TframeEnv::PaintBox : public QWidget {
  public:
    // Keeps a back pointer to the owning frame, whose private state it reads when painting. The
    // frame is also the Qt parent.
    explicit PaintBox(TframeEnv* frame) : QWidget(frame), frame_(frame) {
        setObjectName("envelopeBox");
        setMinimumSize(260, 220);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // Without an envelope only the background is filled, leaving a blank panel under the
        // message label.
        if (frame_->hasEnvelope_)
            PaintEnvelope(painter, size(), frame_->envelope_, kPanelColour);
        else
            painter.fillRect(rect(), kPanelColour);
    }

  private:
    TframeEnv* frame_;
};

TframeEnv::TframeEnv(QWidget* parent) : QWidget(parent) {
    setObjectName("frameEnv");
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    lblMessage_ = new QLabel(this);
    lblMessage_->setObjectName("lblEnvMessage");
    lblMessage_->setStyleSheet("color: red;");
    // The label stays hidden until rebuild produces a non-empty message.
    lblMessage_->setVisible(false);
    paintBox_ = new PaintBox(this);
    left->addWidget(lblMessage_);
    left->addWidget(paintBox_, 1);
    layout->addLayout(left, 1);

    auto* legend = new QVBoxLayout;
    lblModel_ = new QLabel(this);
    lblModel_->setObjectName("lblEnvModel");
    QFont bold = lblModel_->font();
    bold.setBold(true);
    lblModel_->setFont(bold);
    legend->addWidget(lblModel_);
    lblMinET_ = new QLabel(this);
    lblMinET_->setObjectName("lblMinET");
    legend->addWidget(lblMinET_);
    // Slots are numbered from 1 for object names and colours but stored from index 0 in
    // slotLabels_. Each label takes its text colour from EnvelopeSlotColour so that it matches the
    // curve drawn for that slot.
    for (int slot = 1; slot <= kEnvelopeLegendSlots; ++slot) {
        auto* label = new QLabel(this);
        label->setObjectName(QString("lbl%1").arg(slot));
        label->setStyleSheet(QString("color: %1; padding-left: 8px;")
                                 .arg(EnvelopeSlotColour(slot).name()));
        slotLabels_[static_cast<std::size_t>(slot - 1)] = label;
        legend->addWidget(label);
    }
    lblMaxET_ = new QLabel(this);
    lblMaxET_->setObjectName("lblMaxET");
    lblMaxET_->setStyleSheet("color: blue;");
    legend->addWidget(lblMaxET_);
    lblMaxPress_ = new QLabel(this);
    lblMaxPress_->setObjectName("lblMaxPress");
    lblMaxPress_->setStyleSheet("color: red;");
    legend->addWidget(lblMaxPress_);
    lblSpecialLimit_ = new QLabel(this);
    lblSpecialLimit_->setObjectName("lblSpecialLimit");
    lblSpecialLimit_->setStyleSheet("color: red;");
    legend->addWidget(lblSpecialLimit_);
    lblRegion_ = new QLabel(this);
    lblRegion_->setObjectName("lblExtendedRegion");
    lblRegion_->setStyleSheet("color: blue;");
    legend->addWidget(lblRegion_);
    lblAt_ = new QLabel(this);
    lblAt_->setObjectName("lblAt");
    lblAt_->setWordWrap(true);
    legend->addWidget(lblAt_);
    legend->addStretch(1);
    btnClip_ = new QPushButton(this);
    btnClip_->setObjectName("btnClip");
    legend->addWidget(btnClip_);
    layout->addLayout(legend);
    connect(btnClip_, &QPushButton::clicked, this, &TframeEnv::copyPicture);

    // applyLanguage runs before rebuild so the slot labels already have default captions when
    // rebuild sets their visibility for the initial, modelless state.
    applyLanguage();
    rebuild();
}

void TframeEnv::applyLanguage() {
    lblMinET_->setText(T("lblMinET", "Minimum evaporating Temp. with:"));
    lblMaxET_->setText(T("lblMaxET", "Maximum Evaporating Temp."));
    lblMaxPress_->setText(T("strMaxPress", "Maximum pressure"));
    btnClip_->setText(T("btnClip", "Clip"));
    // the marks of the legend entries drawn as the plot draws them: a red vertical line and a
    // blue hatched area
    lblSpecialLimit_->setText(QString::fromUtf8("\u2502 ") +
                              T("lblSpecialLimit", "Maximum power input"));
    lblRegion_->setText(QString::fromUtf8("\u2592 ") +
                        T("lblExtendedRegion", "Extended operation"));
    // These are the default captions for the four slots. updateLegend replaces a slot's caption
    // with the picture's own name when that slot is drawn and named.
    const char* defaults[4] = {"25\u00B0C Suction Gas Return", "25\u00B0C Suction Gas Return + Fan",
                               "20K Suction Superheat", "20K Suction Superheat + Fan"};
    for (int i = 0; i < 4; ++i) slotLabels_[static_cast<std::size_t>(i)]->setText(QString::fromUtf8(defaults[i]));
    // Reapplies the names from the current picture, which the defaults above have just
    // overwritten.
    updateLegend();
}

void TframeEnv::setModel(TCModel* model, const OperatingConditions& conditions, ActivityMode mode,
                         bool componentSelected) {
    model_ = model;
    conditions_ = conditions;
    mode_ = mode;
    // A component mode with a model counts as selected even when the caller passed false. rebuild
    // then shows the no-envelope message instead of an empty one.
    componentSelected_ = componentSelected || (model != nullptr && IsComponentMode(mode));
    // The wait cursor covers the envelope read. restoreOverrideCursor removes the cursor pushed
    // here, and rebuild catches std::exception from the build, so that path does not skip the
    // restore.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    rebuild();
    QApplication::restoreOverrideCursor();
}

void TframeEnv::setPoint(const OperatingConditions& conditions) {
    conditions_ = conditions;
    rebuild();
}

void TframeEnv::rebuild() {
    // State is cleared first, so every outcome below starts from no picture and no stale legend
    // data is left behind.
    hasEnvelope_ = false;
    envelope_ = EnvelopePicture();
    QString message;
    TComp* compressor = EnvelopeCompressor(model_, mode_);
    // There are three outcomes. With no compressor in a component mode, the no-envelope message
    // appears only once a component is selected. With no compressor in any other mode, the
    // no-models message appears. A build that fails or throws gives the read-error message.
    if (compressor == nullptr) {
        if (IsComponentMode(mode_))
            message = componentSelected_ ? T("lblNoEnvelope", "No Envelope available for this model")
                                         : QString();
        else
            message = T("strNoModels", "No models available");
    } else {
        // a unit or a heat pump draws its compressor's envelope at its own point
        const TCModel* unit = mode_ == ActivityMode::CondensingUnits || IsHeatPumpMode(mode_)
                                  ? model_
                                  : nullptr;
        // Exceptions from the build are caught here so that a failure is reported through the
        // message label.
        try {
            hasEnvelope_ = BuildEnvelopePicture(*compressor, unit, conditions_, mode_, envelope_);
        } catch (const std::exception&) {
            hasEnvelope_ = false;
        }
        if (!hasEnvelope_) message = T("strErrorReading", "Error reading compressor data");
    }
    lblMessage_->setText(message);
    lblMessage_->setVisible(!message.isEmpty());
    updateLegend();
    paintBox_->update();
}

void TframeEnv::updateLegend() {
    // Every legend item is hidden unless a picture was built. Optional items also need their part
    // of the picture; for example, the maximum-pressure label shows only when maxPressureY holds a
    // value.
    const bool shown = hasEnvelope_;
    lblModel_->setVisible(shown);
    lblModel_->setText(QString::fromStdString(envelope_.modelName));
    lblMinET_->setVisible(shown);
    lblMaxET_->setVisible(shown);
    for (std::size_t i = 0; i < slotLabels_.size(); ++i) {
        const EnvelopeSlot& slot = envelope_.legend[i];
        // A drawn slot with an empty name keeps its previous caption, which is the language
        // default.
        if (slot.drawn && !slot.name.empty()) slotLabels_[i]->setText(QString::fromStdString(slot.name));
        slotLabels_[i]->setVisible(shown && slot.drawn);
    }
    lblMaxPress_->setVisible(shown && envelope_.maxPressureY.has_value());
    lblSpecialLimit_->setVisible(shown && envelope_.maxPowerX.has_value());
    lblRegion_->setVisible(shown && !envelope_.extendedRegion.empty());
    lblAt_->setVisible(shown && envelope_.operatingPoint.has_value());
    // Example: the point (-10, 45) without a pressure axis reads "Operating Point:", then "-10.0
    // °C / 45.0 °C" on the next line. With the pressure axis the second value is given in bar
    // instead.
    if (envelope_.operatingPoint) {
        const EnvelopeXY p = *envelope_.operatingPoint;
        const QString y = envelope_.pressureAxis
                              ? QString::number(p.y, 'f', 1) + " bar"
                              : QString::number(p.y, 'f', 1) + QString::fromUtf8(" \u00B0C");
        lblAt_->setText(T("strPerfSpecPoint", "Operating Point") + ":\n" +
                        QString::number(p.x, 'f', 1) + QString::fromUtf8(" \u00B0C / ") + y);
    }
    // Clip is enabled only while an envelope is drawn.
    btnClip_->setEnabled(shown);
}

QImage TframeEnv::picture() const {
    // The image is at least 260×220, the paint box's minimum size, so a box that has not yet been
    // laid out still gives an image of that size.
    QImage image(paintBox_->size().expandedTo(QSize(260, 220)), QImage::Format_RGB32);
    QPainter painter(&image);
    if (hasEnvelope_)
        PaintEnvelope(painter, image.size(), envelope_, kPanelColour);
    else
        painter.fillRect(image.rect(), kPanelColour);
    return image;
}

void TframeEnv::copyPicture() {
    // Does nothing without an envelope, matching the disabled Clip button.
    if (!hasEnvelope_) return;
    if (QClipboard* clipboard = QApplication::clipboard()) clipboard->setImage(picture());
}

}  // namespace kelvra
