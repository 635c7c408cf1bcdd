#pragma once

// `TreeWindowTest --reference <picture.bmp> <presses> [<order>]` writes what
// the phone book window's client area should show after <presses> presses of
// its button, with the columns on screen in <order> (declared indices, left
// to right: "2,0,1"): every cell's text drawn by GDI in the list's font and
// colours where the layout puts it, the rows area below the last row blank,
// and every other pixel magenta (#FF00FF), which a comparison passes over.
// The window tests that drive the real executable compare its screenshot
// with this picture.
int WriteReferencePicture(const char *path, int presses, const char *order);
