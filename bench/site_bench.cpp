// Speed of the site's pages: one transformation and one output tag pass per page over a shared data
// document, by the number of items in the document and the number of workers. The document and the
// stylesheet are made once, outside the timing; the stylesheet finds the page's item with id(), as the
// templates do. Reports pages per second and the process's peak resident memory.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>

#include "site/tagged_doc.h"
#include "site/xslt_transformation.h"

namespace {

using namespace tav;

std::string HexId(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%X", 0x100000 + n);
    return text;
}

// A data document of `items` routine items, each calling the next one.
std::string DataDocument(int items) {
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Items>\r\n  <General>\r\n"
                       "    <AppName>Bench</AppName>\r\n  </General>\r\n";
    for (int i = 0; i < items; ++i) {
        text += "  <Item kind=\"Procedure\" id=\"" + HexId(i) + "\" modid=\"" + HexId(0) + "\" link=\"1\">\r\n";
        text += "    <Name>Routine" + std::to_string(i) + "</Name>\r\n    <Calls>\r\n      <Item id=\"" +
                HexId((i + 1) % items) + "\"/>\r\n    </Calls>\r\n";
        text += "    <Info>\r\n      <Comments>Does step " + std::to_string(i) + ".</Comments>\r\n    </Info>\r\n";
        text += "  </Item>\r\n";
    }
    return text + "</Items>\r\n";
}

const char *const PageTemplate = R"xsl(<?xml version="1.0" encoding="utf-8"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="html" encoding="utf-8"/>
<xsl:param name="selfID"/>
<xsl:template match="/">
<xsl:variable name="item" select="id($selfID)"/>
<html><head><title><xsl:value-of select="$item/Name"/></title></head><body>
<h1><xsl:value-of select="$item/@kind"/><xsl:text> </xsl:text><xsl:value-of select="$item/Name"/></h1>
<p>{#DocName}</p>
<p><xsl:value-of select="$item/Info/Comments"/></p>
<ul><xsl:for-each select="$item/Calls/Item">
<li><a href="{@id}.htm"><xsl:value-of select="id(@id)/Name"/></a></li>
</xsl:for-each></ul>
</body></html>
</xsl:template>
</xsl:stylesheet>
)xsl";

void Pages(benchmark::State &state) {
    const int items = static_cast<int>(state.range(0));
    const int workers = static_cast<int>(state.range(1));
    const TXmlDataDocument document(DataDocument(items), "Bench.xml");
    const TCompiledStylesheet stylesheet(PageTemplate, "/nonexistent/Page.xsl");
    constexpr int PagesPerRound = 2000;
    std::int64_t pages = 0;
    for (auto _ : state) {
        std::atomic<int> next{0};
        std::vector<std::thread> threads;
        for (int w = 0; w < workers; ++w)
            threads.emplace_back([&] {
                TTaggedDocProducer producer;
                producer.OnTag = [](TTaggedDocProducer &, const std::string &, std::string &value) { value = "x"; };
                for (int page; (page = next++) < PagesPerRound;) {
                    const std::string result =
                        TransformXml(document, stylesheet, {{"selfID", HexId(page * 7919 % items)}});
                    producer.InputText = &result;
                    benchmark::DoNotOptimize(producer.ProduceText());
                }
            });
        for (std::thread &t : threads)
            t.join();
        pages += PagesPerRound;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["pages_per_second"] = benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsRate);
    state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(Pages)
    ->ArgsProduct({{500, 5000, 100000}, {1, 8}})
    ->ArgNames({"items", "workers"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.5);

} // namespace

BENCHMARK_MAIN();
