// The XML depth check over documents of the catalogue's 4 MiB cap: an honest
// catalogue, and hostile ones just within each bound the check keeps (the
// nesting, a tag's attributes) that are the slowest for the streaming count
// or for the check's own scans; and the refusal of documents that declare,
// at the catalogue's cap and at the modem web interface's 1 MiB, by the
// check and by the modem's reader.
#include "Basis/System/PlainTextProperties.h"
#include "Basis/System/XmlDocumentReader.h"
#include "ModemLink/Network/Private/HttpBased/Facilities/HilinkRequests.h"

#include <benchmark/benchmark.h>

using Zorv::Network::Private::Facilities::HilinkRequests;
using Zorv::System::XmlDocumentReader;

namespace {

int const Cap = 4 * 1024 * 1024;

// The body repeated to fill the size between the head and the tail.
QString Filled(QString const& head, QString const& body, QString const& tail, int size = Cap)
{
    int const count = (size - head.size() - tail.size()) / body.size();
    return head + body.repeated(count) + tail;
}

QString Attributes(int count)
{
    QString tag;
    for (int i = 0; i != count; ++i)
        tag += QString(" a%1=''").arg(i);
    return tag;
}

QString HonestCatalogue()
{
    return Filled("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<UpdateRegistry>\n",
                  "<Item><Type>Content</Type><Id>item</Id><Version>1.0.0.1</Version>"
                  "<Md5>0123456789abcdef0123456789abcdef</Md5><Path>Content/item.bin</Path></Item>\n",
                  "</UpdateRegistry>\n");
}

// Every prefix declared in scope down to the nesting limit, then prefixed names.
QString NamespacesInScope()
{
    QString head = "<r xmlns:p='u'>";
    QString tail = "</r>";
    for (int level = 0; level != XmlDocumentReader::MaxDepth - 2; ++level)
    {
        QString declarations;
        for (int i = 0; i != XmlDocumentReader::MaxAttributes; ++i)
            declarations += QString(" xmlns:q%1='u%1'").arg(i);
        head += "<a" + declarations + ">";
        tail.prepend("</a>");
    }
    return Filled(head, "<p:b/>", tail);
}

QString TagsOfTheMostAttributes()
{
    return Filled("<r>", "<e" + Attributes(XmlDocumentReader::MaxAttributes) + "/>", "</r>");
}

// The forms that declare, each filling the size: an entity named from a
// letter number referred to throughout, an attribute list in a parameter
// entity referred to throughout, and a document type at the end of the
// content, which the rule finds only past all of it.
QString Declaring(int form, int size)
{
    QString const romanOne(QChar(0x2160));
    if (form == 0)
        return Filled("<!DOCTYPE r [<!ENTITY " + romanOne + " \"" + QString("<b/>").repeated(1000) + "\">]><r>",
                      "&" + romanOne + ";", "</r>", size);
    if (form == 1)
        return Filled("<!DOCTYPE r [<!ENTITY % p \"<!ATTLIST a b CDATA 'x'>\">", " %p;", "]><r><a/></r>", size);
    return Filled("<r>", "<a b=''/>", "<!DOCTYPE r></r>", size);
}

void Run(benchmark::State& state, QString const& text)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(XmlDocumentReader::DepthFault(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size() * 2);
}

void HonestCatalogueText(benchmark::State& state)
{
    Run(state, HonestCatalogue());
}

void NamespacesInScopeText(benchmark::State& state)
{
    Run(state, NamespacesInScope());
}

void TagsOfTheMostAttributesText(benchmark::State& state)
{
    Run(state, TagsOfTheMostAttributes());
}

void DeclarationRefused(benchmark::State& state)
{
    Run(state, Declaring(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
}

void DeclarationRefusedByTheModemReader(benchmark::State& state)
{
    QString const text = Declaring(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state)
    {
        Zorv::System::PlainTextProperties properties;
        benchmark::DoNotOptimize(HilinkRequests::Xml2PlainTextProperties(text, properties));
    }
}

} // namespace

BENCHMARK(HonestCatalogueText)->Unit(benchmark::kMillisecond);
BENCHMARK(NamespacesInScopeText)->Unit(benchmark::kMillisecond);
BENCHMARK(TagsOfTheMostAttributesText)->Unit(benchmark::kMillisecond);
// Arguments: the form, the size; the median of nine runs.
BENCHMARK(DeclarationRefused)
    ->ArgsProduct({{0, 1, 2}, {4 << 20, 1 << 20}})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(DeclarationRefusedByTheModemReader)
    ->ArgsProduct({{0, 1, 2}, {1 << 20}})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
