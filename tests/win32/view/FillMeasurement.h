#pragma once

// A quick look at what appending rows costs in the real window, printed, not
// judged: `TreeWindowTest --measure-fill [rows]`. The project's benchmark
// measures it properly.
int MeasureFill(long long rows);
