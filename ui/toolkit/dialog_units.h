// Dialog units: the measure in which templates give positions and sizes.
//
// The base units of a font are its average character width (of the 52 ASCII letters,
// rounded as the platform rounds it) and its height, in pixels. A horizontal dialog unit is
// a quarter of the first, a vertical one an eighth of the second.
#pragma once

struct DialogBaseUnits {
    int x;  // average character width
    int y;  // character height
};

// number * numerator / denominator, rounded half away from zero.
constexpr int mulDiv(int number, int numerator, int denominator) {
    const long long product = static_cast<long long>(number) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator
                                         : (product - half) / denominator);
}

constexpr int dialogUnitsToPixelsX(int units, DialogBaseUnits base) {
    return mulDiv(units, base.x, 4);
}
constexpr int dialogUnitsToPixelsY(int units, DialogBaseUnits base) {
    return mulDiv(units, base.y, 8);
}

// The average character width from the width of "A".."Z" followed by "a".."z".
constexpr int averageCharWidth(int widthOf52Letters) {
    return (widthOf52Letters / 26 + 1) / 2;
}
