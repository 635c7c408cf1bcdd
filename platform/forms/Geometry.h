#pragma once

struct TPoint
{
    int X = 0;
    int Y = 0;
    friend bool operator==(const TPoint &, const TPoint &) = default;
};

struct TRect
{
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;

    int Right() const noexcept { return Left + Width; }
    int Bottom() const noexcept { return Top + Height; }
    friend bool operator==(const TRect &, const TRect &) = default;
};

// How a control places itself inside its parent's client area.
enum TAlign
{
    alNone,
    alTop,
    alBottom,
    alLeft,
    alRight,
    alClient
};
