#pragma once

// `TreeWindowTest --reference <picture.bmp> <presses>` writes what the phone
// book's list should show in its rows area (below the header) after
// <presses> presses of its button: the list's background, and on it every
// cell's text drawn by GDI in the list's font and colours where the layout
// puts it. The tree lines are the view's own and not in it. The window test
// that drives the real executable compares its screenshot with this picture.
int WriteReferencePicture(const char *path, int presses);
