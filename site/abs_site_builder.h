// The template engine of the documentation site. It loads the XML data file once, pre-processes the XSL
// templates of the templates folder, copies their support files into the output folder, and makes the
// pages: the fixed pages first, then one page per queued element, each by a tag pass over its template,
// the XSL transformation of the data document and a tag pass over the result. Links written into a page
// queue further pages.
//
// Pages are made by a number of workers at once; every page is committed (written, counted, its links
// queued, its progress reported) by the calling thread in the order one worker would make them, so the
// pages, the queue and the error reported do not depend on the number of workers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "site/tagged_doc.h"

namespace tav {

class IProgress;
class TAbsElement;
class TCompiledStylesheet;
class TXmlDataDocument;

// What one worker needs of its own to make a page.
class TPageContext {
public:
    virtual ~TPageContext() = default;

    TDsTaggedDocProducer Producer;
    std::string CurrentDocument;
    // The output tag being expanded and the page element it belongs to, for error texts.
    std::string LastTagName;
    TAbsElement *LastTagElement = nullptr;
    // The pages queued by the links of the page being made, in the order written.
    std::vector<TAbsElement *> Links;
};

// A template after the load pass.
struct TLoadedTemplate {
    std::string FileName; // as found, with extension
    std::string Text;
    // Compiled once when the template holds no tag of the per-page template pass; nil otherwise.
    std::unique_ptr<TCompiledStylesheet> Stylesheet;
    std::string StylesheetText; // the text Stylesheet was compiled from

    TLoadedTemplate();
    ~TLoadedTemplate();
    TLoadedTemplate(TLoadedTemplate &&) noexcept;
    TLoadedTemplate &operator=(TLoadedTemplate &&) noexcept;
};

struct TSiteBuilderParams {
    std::vector<TAbsElement *> Elements; // the page list; may hold an element more than once
    bool UseDefaultTemplates = true;
    std::string OutputRoot;
    std::string TemplatesFolder;
    std::vector<std::string> PrimaryTemplates;
    std::string ProjectName;
    std::string DirectSourceName;
    std::string FileExtension;
    TAbsElement *FirstElement = nullptr; // the main module's element; queued first
    IProgress *Progress = nullptr;
};

// The fixed pages made with the default templates, in this order.
extern const char *const DefaultFixedPageTemplates[9];

// Raises EOwnHandledError when the page extension holds anything but letters and digits, or when a
// primary template is not a bare file name ending in ".xsl": both become file names.
void CheckSiteFileNames(const std::string &fileExtension, const std::vector<std::string> &primaryTemplates);

class TAbsSiteBuilder {
public:
    // Loads the data file "<OutputDir><project name>.xml"; raises EFileError when it does not load.
    explicit TAbsSiteBuilder(const TSiteBuilderParams &params);
    virtual ~TAbsSiteBuilder();
    TAbsSiteBuilder(const TAbsSiteBuilder &) = delete;
    TAbsSiteBuilder &operator=(const TAbsSiteBuilder &) = delete;

    std::string OutputDir;   // with a final "/"
    std::string TemplateDir; // with a final "/"
    std::string FileExtension;
    bool UseDefaultTemplates;
    std::vector<std::string> PrimaryTemplates;
    // Pages made at once; 0 or less: one per core.
    int WorkerCount = 0;

    bool Cancelled = false;
    int DocumentCount = 0;
    std::uint32_t ElapsedMs = 0;

    // Queues an element page unless the element was queued before.
    void Enqueue(TAbsElement *element);
    int QueuedCount() const;
    // Milliseconds left by the pace so far; -1 before the first page.
    int EstimateTimeLeft() const;

    // Loads every "*.xsl" of the templates folder, in name order. Raises EOwnHandledError "No XSL
    // templates found in " + TemplateDir when there is none.
    void LoadTemplates();
    // Copies every file that is not a template (nor named with a leading ".") from one folder into another.
    void CopyTemplateFiles(const std::string &fromDir, const std::string &toDir, bool recursive);
    // Makes the fixed pages, then the queued element pages.
    void ProcessDocuments();

    // The status and progress reports; each first honours a pending Stop.
    void DoStatus(const std::string &text, const std::string &detail);
    void DoProgress(int done, int queued, int timeLeft);

    const TXmlDataDocument &DataDocument() const { return *FDataDocument; }
    const std::vector<TLoadedTemplate> &Templates() const { return FTemplates; }

protected:
    // Exactly one of element and templateName is given.
    virtual std::string GetDocFileName(const TAbsElement *element, const std::string &templateName) const = 0;
    // The loaded template of the page; raises EOwnHandledError when it is not loaded.
    virtual const TLoadedTemplate &GetTemplate(const TAbsElement *element, const std::string &templateName) const = 0;
    virtual std::string GetTemplateName(const TAbsElement *element, const std::string &templateName) const = 0;
    // The tag events of the output pass, the template pass and the load pass.
    virtual void ExpandOutputTag(TPageContext &page, const std::string &tagName, std::string &value) = 0;
    virtual void ExpandTemplateTag(TPageContext &page, const std::string &tagName, std::string &value) = 0;
    virtual void GetTagValue(const std::string &currentTemplate, const std::string &tagName, std::string &value);
    // A worker's own state.
    virtual std::unique_ptr<TPageContext> NewPageContext();
    // Called once before the first page: fills every cache that pages would otherwise fill on the way.
    virtual void PrepareForPages() {}

    // The loaded template of that name (compared without regard to ASCII case); nil when none.
    const TLoadedTemplate *FindTemplate(const std::string &name) const;

private:
    struct TPageJob;
    class TPageScheduler;

    // Makes one page into its job; errors are kept in the job for the commit.
    void ProducePage(TPageContext &page, TPageJob &job);
    // The commit of a page, in page order: its status, the page written and counted (or its error
    // raised), its links queued, its progress.
    void ReportCreating(const TPageJob &job);
    void WritePage(TPageJob &job);
    void QueueLinks(const TPageJob &job);
    void ReportPageDone(const TPageJob &job);
    void AddJob(TAbsElement *element, const std::string &templateName);

    IProgress *FProgress;
    std::unique_ptr<TXmlDataDocument> FDataDocument;
    std::vector<TLoadedTemplate> FTemplates;
    std::vector<std::unique_ptr<TPageJob>> FJobs;
    std::size_t FFixedPages = 0;
    std::unordered_set<const TAbsElement *> FQueuedOrDone;
    std::size_t FCurrentJob = 0; // the page being made or committed
    bool FProcessing = false;
    std::uint64_t FStartTicks = 0;
};

} // namespace tav
