#pragma once

// A numeric edit that takes whatever number is typed and tells whether it lies in its allowed
// range, instead of clipping it to a limit. A value outside the range stays as typed, on a red
// background, and the edit's owner computes nothing from it and says which range is allowed.

#include <QDoubleSpinBox>

namespace kelvra {

class TRangeEdit : public QDoubleSpinBox {
    Q_OBJECT

  public:
    explicit TRangeEdit(QWidget* parent = nullptr);

    // The range a value must lie in, in the edit's units.
    void setAllowed(double minimum, double maximum);
    double allowedMinimum() const { return allowedMinimum_; }
    double allowedMaximum() const { return allowedMaximum_; }
    // Whether `value` (by default the shown one) lies in the allowed range.
    bool inRange(double value) const;
    bool inRange() const { return inRange(value()); }
    // "Allowed range: -150.00 to 250.00 °C"; `unit` follows the numbers.
    QString rangeText(const QString& unit) const;
    // Red while the shown value lies outside the range, or while `red` is set by the owner.
    void markRed(bool red);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  private:
    void updateColour();

    double allowedMinimum_ = -1e6;
    double allowedMaximum_ = 1e6;
    bool ownerRed_ = false;
};

}  // namespace kelvra
