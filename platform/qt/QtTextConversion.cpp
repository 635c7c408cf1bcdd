/*
 * Opens converters between a code page's bytes and UTF-16, built on Qt's string codecs. Open turns
 * the number into a codec name, builds a decoder and an encoder for it, and hands the pair out
 * only if Qt knows both; otherwise it throws.
 */
#include "qt/QtTextConversion.h"

#include "errors/Exception.h"

#include <QByteArray>
#include <QStringDecoder>
#include <QStringEncoder>

#include <string>

namespace platform::qt {

namespace {

// Numbers without a case of their own follow the Windows naming, 1252 becoming windows-1252;
// whether such a codec exists shows only when it is opened.
QByteArray CodecName(unsigned codePage)
{
    switch (codePage) {
    case 65001:
        return "UTF-8";
    case 949:
        return "CP949";
    default:
        return "windows-" + QByteArray::number(codePage);
    }
}

class QtCodePageConverter final : public platform::text::CodePageConverter
{
public:
    // Stateless makes each call stand alone: a character cut off at the end of one input is not
    // carried into the next.
    explicit QtCodePageConverter(const QByteArray &name)
        : decoder_(name.constData(), QStringConverter::Flag::Stateless),
          encoder_(name.constData(), QStringConverter::Flag::Stateless)
    {
    }

    bool IsValid() const { return decoder_.isValid() && encoder_.isValid(); }

    void Decode(std::string_view bytes, std::u16string &text) override
    {
        const QByteArrayView input(bytes.data(), static_cast<qsizetype>(bytes.size()));
        // An upper bound, not the exact length, which is known only after decoding.
        const qsizetype space = decoder_.requiredSpace(input.size());

        // Cells are short: through a buffer on the stack the string is sized
        // once, exactly, and never zero-filled first.
        constexpr qsizetype stackChars = 64;
        if (space <= stackChars) {
            char16_t buffer[stackChars];
            QChar *begin = reinterpret_cast<QChar *>(buffer);
            const QChar *end = decoder_.appendToBuffer(begin, input);
            text.append(buffer, static_cast<std::size_t>(end - begin));
            return;
        }
        // Longer input is decoded straight into the string, behind what it already holds: it grows
        // by the upper bound, then is cut to the characters written.
        const std::size_t start = text.size();
        text.resize(start + static_cast<std::size_t>(space));
        QChar *begin = reinterpret_cast<QChar *>(text.data() + start);
        const QChar *end = decoder_.appendToBuffer(begin, input);
        text.resize(start + static_cast<std::size_t>(end - begin));
    }

    std::string Encode(std::u16string_view text) override
    {
        const QByteArray bytes = encoder_.encode(
            QStringView(reinterpret_cast<const QChar *>(text.data()), static_cast<qsizetype>(text.size())));
        return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }

private:
    QStringDecoder decoder_;
    QStringEncoder encoder_;
};

} // namespace

std::unique_ptr<platform::text::CodePageConverter> QtTextConversion::Open(unsigned codePage) const
{
    auto converter = std::make_unique<QtCodePageConverter>(CodecName(codePage));
    // Qt reports an unknown codec name only through validity, so it is checked before the
    // converter is used.
    if (!converter->IsValid())
        throw Exception("Code page " + std::to_string(codePage) + " is not available");
    return converter;
}

} // namespace platform::qt
