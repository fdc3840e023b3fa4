#pragma once

// The refrigeration circuit of the components window and the components page: compressor, oil
// separator, condenser, the liquid line with filter drier, solenoid valve and expansion valve,
// the evaporator, and the suction line with pressure regulator, suction filter and accumulator.
// Each component position is a box with its caption and, under it, the component chosen for it.
// Drawn as vectors, our own artwork.

#include <QImage>
#include <QRectF>
#include <array>
#include <string>

class QPainter;

namespace kelvra {

inline constexpr int kCircuitPositions = 8;

// The circuit's proportions: width over height.
inline constexpr double kCircuitAspect = 1000.0 / 600.0;

// Where position p (0..7) is drawn in `area` (the eighth has no place in the circuit: an empty
// rectangle).
QRectF CircuitPositionBox(int position, const QRectF& area);

// Paints the circuit into `area` with the chosen component's name under each position ("" for
// none).
void PaintCircuit(QPainter& painter, const QRectF& area, const std::array<std::string, kCircuitPositions>& chosen);

// The circuit as a picture of `width` pixels (white background).
QImage CircuitImage(int width, const std::array<std::string, kCircuitPositions>& chosen);

}  // namespace kelvra
