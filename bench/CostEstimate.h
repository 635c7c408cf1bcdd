#pragma once

// Predicts the next size's cost from the sizes measured so far, so that a
// list is not filled for minutes or past the memory there is. Costs are taken
// to grow as a power of the rows, the power fitted to the last two sizes.
#include "BenchStats.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace bench {

class CostEstimate
{
public:
    void Add(double rows, double fillSeconds, double pressSeconds, double bytes)
    {
        totalFill_ += fillSeconds;
        points_.push_back({rows, totalFill_, pressSeconds, bytes});
    }

    // Why measuring `presses` presses at `rows` is out of bounds, or empty.
    std::string Refusal(double rows, int presses, double secondsLimit, double bytesLimit,
                        const char *bytesWhy = "") const
    {
        if (points_.empty())
            return {};
        const Point &last = points_.back();
        const double scale = rows / last.rows;
        const double fill = last.fill * std::pow(scale, Power(&Point::fill, 1, 2)) - last.fill;
        const double pressing = presses * last.press * std::pow(scale, Power(&Point::press, 0, 2));
        const double bytes = last.bytes / last.rows * rows;
        if (bytes > bytesLimit)
            return Format("skipped (≈ %.1f GB, est.%s)", bytes / 1e9, bytesWhy);
        if (fill + pressing > secondsLimit)
            return Format("skipped (fill+presses ≈ %.0f s, est.)", fill + pressing);
        return {};
    }

private:
    struct Point
    {
        double rows, fill, press, bytes;
    };
    double Power(double Point::*cost, double low, double high) const
    {
        if (points_.size() < 2)
            return 1;
        const Point &a = points_[points_.size() - 2];
        const Point &b = points_.back();
        if (a.*cost <= 0 || b.*cost <= 0)
            return 1;
        return std::clamp(std::log(b.*cost / a.*cost) / std::log(b.rows / a.rows), low, high);
    }

    std::vector<Point> points_;
    double totalFill_ = 0;
};

} // namespace bench
