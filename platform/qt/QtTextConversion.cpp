// Text conversions on Qt's converters (ICU underneath, which knows the
// Windows code pages).
#include "forms/Exception.h"
#include "text/AnsiCodePage.h"
#include "text/AnsiString.h"
#include "text/WideString.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>

#include <memory>

namespace {

// The converters for the current code page, made once per change of code
// page rather than per conversion.
struct Converters
{
    unsigned codePage;
    QStringDecoder decoder;
    QStringEncoder encoder;
};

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

std::unique_ptr<Converters> MakeConverters(unsigned codePage)
{
    const QByteArray name = CodecName(codePage);
    auto c = std::make_unique<Converters>(
        Converters{codePage, QStringDecoder(name.constData(), QStringConverter::Flag::Stateless),
                   QStringEncoder(name.constData(), QStringConverter::Flag::Stateless)});
    if (!c->decoder.isValid() || !c->encoder.isValid())
        throw Exception("Code page " + std::to_string(codePage) + " is not available");
    return c;
}

std::unique_ptr<Converters> &Slot()
{
    // The process-wide code page setting: made on first use, replaced by Set.
    static std::unique_ptr<Converters> current;
    return current;
}

Converters &Active()
{
    auto &slot = Slot();
    if (!slot)
        slot = MakeConverters(AnsiCodePage::Default);
    return *slot;
}

} // namespace

unsigned AnsiCodePage::Current() noexcept
{
    const auto &slot = Slot();
    return slot ? slot->codePage : Default;
}

void AnsiCodePage::Set(unsigned codePage)
{
    if (codePage == Current() && Slot())
        return;
    Slot() = MakeConverters(codePage);
}

void AnsiCodePage::Decode(std::string_view bytes, WideString &out)
{
    QStringDecoder &decoder = Active().decoder;
    const QByteArrayView input(bytes.data(), static_cast<qsizetype>(bytes.size()));
    const qsizetype space = decoder.requiredSpace(input.size());
    std::u16string &text = out.str();

    // Cells are short: through a buffer on the stack the string is sized once,
    // exactly, and never zero-filled first.
    constexpr qsizetype stackChars = 64;
    if (space <= stackChars) {
        char16_t buffer[stackChars];
        QChar *begin = reinterpret_cast<QChar *>(buffer);
        const QChar *end = decoder.appendToBuffer(begin, input);
        text.append(buffer, static_cast<std::size_t>(end - begin));
        return;
    }
    const std::size_t start = text.size();
    text.resize(start + static_cast<std::size_t>(space));
    QChar *begin = reinterpret_cast<QChar *>(text.data() + start);
    const QChar *end = decoder.appendToBuffer(begin, input);
    text.resize(start + static_cast<std::size_t>(end - begin));
}

AnsiString AnsiCodePage::Encode(const WideString &text)
{
    QStringEncoder &encoder = Active().encoder;
    const QByteArray bytes = encoder.encode(
        QStringView(reinterpret_cast<const QChar *>(text.c_bstr()), static_cast<qsizetype>(text.Length())));
    return AnsiString(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

std::string WideString::ToUtf8() const
{
    return QString::fromUtf16(text_.data(), static_cast<qsizetype>(text_.size())).toStdString();
}

WideString WideString::FromUtf8(std::string_view utf8)
{
    return WideString(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toStdU16String());
}
