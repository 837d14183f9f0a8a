// The XML depth check over documents of the catalogue's 4 MiB cap: an honest
// catalogue, and hostile ones just within each bound the check keeps (the
// nesting, a tag's attributes, the entities) that are the slowest for the
// streaming count or for the check's own scans.
#include "Basis/System/XmlDocumentReader.h"
#include "Basis/System/XmlDeclarationCost.h"

#include <benchmark/benchmark.h>

using Zorv::System::XmlDocumentReader;
using Zorv::System::XmlDeclarationCost;

namespace {

int const Cap = 4 * 1024 * 1024;

// The body repeated to fill the cap between the head and the tail.
QString Filled(QString const& head, QString const& body, QString const& tail)
{
    int const count = (Cap - head.size() - tail.size()) / body.size();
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

// The most entities, and references to one of them; '&' between them for the scan.
QString EntityReferences()
{
    QString declarations;
    for (int i = 0; i != XmlDeclarationCost::MaxEntities; ++i)
        declarations += QString("<!ENTITY e%1 'x'>").arg(i);
    return Filled("<!DOCTYPE r [" + declarations + "]><r>", "a&amp;b&e1; ", "</r>");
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

void EntityReferencesText(benchmark::State& state)
{
    Run(state, EntityReferences());
}

} // namespace

BENCHMARK(HonestCatalogueText)->Unit(benchmark::kMillisecond);
BENCHMARK(NamespacesInScopeText)->Unit(benchmark::kMillisecond);
BENCHMARK(TagsOfTheMostAttributesText)->Unit(benchmark::kMillisecond);
BENCHMARK(EntityReferencesText)->Unit(benchmark::kMillisecond);
