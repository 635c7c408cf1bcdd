#pragma once

// For as long as one lives, this executable's own calls to a function of a
// system module (its import table entry) go to a replacement instead; every
// other caller, and the module itself, still reach the real one.
namespace testing_support {

class ImportOverride
{
public:
    // Throws if the executable does not import `function` from `module`.
    ImportOverride(const wchar_t *module, const char *function, void *replacement);
    ~ImportOverride();
    ImportOverride(const ImportOverride &) = delete;
    ImportOverride &operator=(const ImportOverride &) = delete;

private:
    void *real_;
    void **slot_;
};

} // namespace testing_support
