#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

// A command line that cannot be read; its text says why.
class UsageError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A command-line value that must be a positive number; none if it is not.
inline std::optional<double> PositiveNumber(const std::string &text)
{
    try {
        std::size_t used = 0;
        const double value = std::stod(text, &used);
        if (used == text.size() && value > 0)
            return value;
    } catch (const std::exception &) {
    }
    return std::nullopt;
}

// Reads what every benchmark's sweep takes (--quick, --max-rows N, --tsv PATH,
// --fill-limit SECONDS, --memory-limit GB) into `options`; `other(option,
// value)` reads a benchmark's own options, taking the option's value by
// calling `value()`, and says whether it knew the option. Throws UsageError.
template <typename Options>
void ReadSweepArguments(
    const std::vector<std::string> &args, Options &options,
    const std::function<bool(const std::string &, const std::function<std::string()> &)> &other)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        const std::function<std::string()> value = [&] {
            if (i + 1 >= args.size())
                throw UsageError(arg + " wants a value");
            return args[++i];
        };
        const auto number = [&] {
            const std::string text = value();
            if (const auto parsed = PositiveNumber(text))
                return *parsed;
            throw UsageError(arg + " wants a positive number, not '" + text + "'");
        };
        if (arg == "--quick")
            options.quick = true;
        else if (arg == "--max-rows")
            options.maxRows = static_cast<std::uint64_t>(number());
        else if (arg == "--tsv")
            options.tsv = value();
        else if (arg == "--fill-limit")
            options.fillLimitSeconds = number();
        else if (arg == "--memory-limit")
            options.memoryLimitBytes = number() * 1e9;
        else if (!other(arg, value))
            throw UsageError("unknown argument '" + arg + "'");
    }
    if (options.quick)
        options.maxRows = std::min<std::uint64_t>(options.maxRows, 100'000);
}

} // namespace bench
