// Where the icon goes when the minimised window paints itself: centred in the client area,
// (w - cx + 1) / 2 across and (h - cy + 1) / 2 down, in signed arithmetic whose division
// truncates toward zero (so an icon wider than the area pokes out on both sides).
#pragma once

struct IconOrigin {
    int x;
    int y;
};

constexpr IconOrigin centredIconOrigin(int clientWidth, int clientHeight, int iconWidth,
                                       int iconHeight) {
    return {(clientWidth - iconWidth + 1) / 2, (clientHeight - iconHeight + 1) / 2};
}
