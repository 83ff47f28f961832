#include "site/abs_site_builder.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <filesystem>
#include <mutex>
#include <thread>

#include "foundation/exceptions.h"
#include "foundation/file_utils.h"
#include "foundation/paths.h"
#include "foundation/small_tools.h"
#include "foundation/text.h"
#include "model/analysis_globals.h"
#include "model/code_element.h"
#include "project/progress.h"
#include "site/xslt_transformation.h"

namespace tav {

const char *const DefaultFixedPageTemplates[9] = {"Home.xsl",     "Contents.xsl",        "Index.xsl",
                                                  "Overview.xsl", "ClassIndex.xsl",      "IdentifierIndex.xsl",
                                                  "ModuleIndex.xsl", "SubprogIndex.xsl", "Settings.xsl"};

namespace {

std::uint64_t TickCount() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool IsAsciiAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::string WrittenBackTag(const std::string &tagName) {
    return "{#" + tagName + "}";
}

} // namespace

void CheckSiteFileNames(const std::string &fileExtension, const std::vector<std::string> &primaryTemplates) {
    if (!std::all_of(fileExtension.begin(), fileExtension.end(), IsAsciiAlnum))
        throw EOwnHandledError("The page file extension \"" + fileExtension +
                               "\" may hold only letters and digits.");
    for (const std::string &name : primaryTemplates) {
        const bool bare = !name.empty() && name.find_first_of("/\\:") == std::string::npos && name[0] != '.';
        if (!bare || name.size() <= 4 || !SameTextAscii(ExtractFileExt(name), ".xsl"))
            throw EOwnHandledError("The primary template \"" + name +
                                   "\" must be a file name without folder ending in \".xsl\".");
    }
}

TLoadedTemplate::TLoadedTemplate() = default;
TLoadedTemplate::~TLoadedTemplate() = default;
TLoadedTemplate::TLoadedTemplate(TLoadedTemplate &&) noexcept = default;
TLoadedTemplate &TLoadedTemplate::operator=(TLoadedTemplate &&) noexcept = default;

struct TAbsSiteBuilder::TPageJob {
    TAbsElement *Element = nullptr;
    std::string TemplateName;
    bool Ready = false; // set by the worker that made the page
    std::string DocFile;
    std::string Output;
    std::vector<TAbsElement *> Links;
    // The page's error with its context, and the texts of the error files.
    std::exception_ptr Error;
    bool HasErrorPars = false;
    std::string ErrorPars;
    bool HasErrorTemp = false;
    std::string ErrorTemp;
};

TAbsSiteBuilder::TAbsSiteBuilder(const TSiteBuilderParams &params)
    : FileExtension(params.FileExtension), UseDefaultTemplates(params.UseDefaultTemplates),
      PrimaryTemplates(params.PrimaryTemplates), FProgress(params.Progress) {
    const std::string &name = params.ProjectName.empty() ? params.DirectSourceName : params.ProjectName;
    OutputDir = IncludeTrailingPathDelimiter(IncludeTrailingPathDelimiter(params.OutputRoot) + name);
    TemplateDir = IncludeTrailingPathDelimiter(params.TemplatesFolder);
    CheckSiteFileNames(FileExtension, PrimaryTemplates);
    if (params.FirstElement) AddJob(params.FirstElement, {});
    for (TAbsElement *element : params.Elements)
        Enqueue(element);
    FDataDocument = std::make_unique<TXmlDataDocument>(OutputDir + name + ".xml");
}

TAbsSiteBuilder::~TAbsSiteBuilder() = default;

void TAbsSiteBuilder::AddJob(TAbsElement *element, const std::string &templateName) {
    auto job = std::make_unique<TPageJob>();
    job->Element = element;
    job->TemplateName = templateName;
    if (element) FQueuedOrDone.insert(element);
    FJobs.push_back(std::move(job));
}

void TAbsSiteBuilder::Enqueue(TAbsElement *element) {
    if (element && !FQueuedOrDone.count(element)) AddJob(element, {});
}

int TAbsSiteBuilder::QueuedCount() const {
    const std::size_t taken = std::max(FCurrentJob + (FProcessing ? 1 : 0), FFixedPages);
    return FJobs.size() > taken ? static_cast<int>(FJobs.size() - taken) : 0;
}

int TAbsSiteBuilder::EstimateTimeLeft() const {
    if (DocumentCount <= 0) return -1;
    const auto elapsed = static_cast<std::uint32_t>(TickCount() - FStartTicks);
    return static_cast<int>(std::nearbyint(QueuedCount() * (static_cast<double>(elapsed) / DocumentCount)));
}

void TAbsSiteBuilder::DoStatus(const std::string &text, const std::string &detail) {
    try {
        CheckCancelRequested();
    } catch (const ECancelled &) {
        Cancelled = true;
        throw;
    }
    if (FProgress) FProgress->StatusText(CutProgressText(text), CutProgressText(detail));
}

void TAbsSiteBuilder::DoProgress(int done, int queued, int timeLeft) {
    try {
        CheckCancelRequested();
    } catch (const ECancelled &) {
        Cancelled = true;
        throw;
    }
    if (!FProgress) return;
    FProgress->DocumentsProgress(done, queued);
    if (timeLeft > 0) FProgress->TimeLeft(timeLeft);
}

void TAbsSiteBuilder::GetTagValue(const std::string &currentTemplate, const std::string &tagName, std::string &value) {
    if (SameTextAscii(tagName, "Template"))
        value = currentTemplate;
    else if (SameTextAscii(tagName, "Extension"))
        value = FileExtension;
    else
        value.clear();
    if (value.empty()) value = WrittenBackTag(tagName);
}

std::unique_ptr<TPageContext> TAbsSiteBuilder::NewPageContext() {
    return std::make_unique<TPageContext>();
}

const TLoadedTemplate *TAbsSiteBuilder::FindTemplate(const std::string &name) const {
    for (const TLoadedTemplate &t : FTemplates)
        if (SameTextAscii(t.FileName, name)) return &t;
    return nullptr;
}

void TAbsSiteBuilder::LoadTemplates() {
    DoStatus("Loading templates", "");
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(TemplateDir, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.size() > 4 && SameTextAscii(ExtractFileExt(name), ".xsl") && it->is_regular_file(error))
            names.push_back(name);
    }
    if (names.empty()) throw EOwnHandledError("No XSL templates found in " + TemplateDir);
    std::sort(names.begin(), names.end());

    TTaggedDocProducer loader;
    std::string currentTemplate;
    loader.OnTag = [&](TTaggedDocProducer &, const std::string &tagName, std::string &value) {
        GetTagValue(currentTemplate, tagName, value);
    };
    // The template pass of a page without element tells whether the template holds a per-page tag.
    TPageContext probe;
    bool perPage = false;
    probe.Producer.OnTag = [&](TTaggedDocProducer &, const std::string &tagName, std::string &value) {
        ExpandTemplateTag(probe, tagName, value);
        if (value != WrittenBackTag(tagName)) perPage = true;
    };
    for (const std::string &name : names) {
        TLoadedTemplate loaded;
        loaded.FileName = name;
        currentTemplate = name;
        loader.InputFile = TemplateDir + name;
        loaded.Text = loader.ProduceText();
        perPage = false;
        probe.Producer.InputText = &loaded.Text;
        std::string stylesheetText = probe.Producer.ProduceText();
        if (!perPage) {
            // A template that does not compile fails the pages that use it, not the build.
            try {
                loaded.Stylesheet = std::make_unique<TCompiledStylesheet>(stylesheetText, TemplateDir + name);
            } catch (const Exception &) {
            }
            loaded.StylesheetText = std::move(stylesheetText);
        }
        FTemplates.push_back(std::move(loaded));
    }
}

void TAbsSiteBuilder::CopyTemplateFiles(const std::string &fromDir, const std::string &toDir, bool recursive) {
    std::vector<std::filesystem::directory_entry> entries;
    std::error_code error;
    for (std::filesystem::directory_iterator it(fromDir, error), end; !error && it != end; it.increment(error))
        entries.push_back(*it);
    std::sort(entries.begin(), entries.end());
    std::vector<std::string> folders;
    for (const auto &entry : entries) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name[0] == '.') continue;
        std::error_code ec;
        if (entry.is_directory(ec)) {
            // A linked folder is not followed: it may lead back into this tree.
            if (!entry.is_symlink(ec)) folders.push_back(name);
            continue;
        }
        if (SameTextAscii(ExtractFileExt(name), ".xsl")) continue;
        CopyFileByStream(fromDir + name, toDir + name);
        DoStatus("Copied " + name + " to folder " + toDir, "");
    }
    if (!recursive) return;
    for (const std::string &name : folders) {
        std::filesystem::create_directories(toDir + name);
        CopyTemplateFiles(fromDir + name + "/", toDir + name + "/", true);
    }
}

// ---- Pages

void TAbsSiteBuilder::ProducePage(TPageContext &page, TPageJob &job) {
    page.Links.clear();
    page.LastTagName.clear();
    page.LastTagElement = nullptr;
    page.CurrentDocument.clear();
    page.Producer.Element = job.Element;
    const std::string *passInput = nullptr; // the input of the running tag pass
    const std::string *stylesheetText = nullptr;
    std::string templatePass, result;
    try {
        page.CurrentDocument = GetDocFileName(job.Element, job.TemplateName);
        const TLoadedTemplate &loaded = GetTemplate(job.Element, job.TemplateName);
        TXsltParams params;
        for (const char *name : {"selfID", "selfHasSource"}) {
            std::string value;
            ExpandTemplateTag(page, name, value);
            params.emplace_back(name, std::move(value));
        }
        const TCompiledStylesheet *stylesheet = loaded.Stylesheet.get();
        std::unique_ptr<TCompiledStylesheet> own;
        if (!loaded.StylesheetText.empty() || loaded.Stylesheet) {
            stylesheetText = &loaded.StylesheetText;
            if (!stylesheet) // it did not compile: compiling again gives the messages
                own = std::make_unique<TCompiledStylesheet>(loaded.StylesheetText, TemplateDir + loaded.FileName);
        } else {
            page.Producer.OnTag = [&](TTaggedDocProducer &, const std::string &tagName, std::string &value) {
                ExpandTemplateTag(page, tagName, value);
            };
            page.Producer.InputText = passInput = &loaded.Text;
            templatePass = page.Producer.ProduceText();
            passInput = nullptr;
            stylesheetText = &templatePass;
            own = std::make_unique<TCompiledStylesheet>(templatePass, TemplateDir + loaded.FileName);
        }
        if (own) stylesheet = own.get();
        result = TransformXml(*FDataDocument, *stylesheet, params);
        page.Producer.OnTag = [&](TTaggedDocProducer &, const std::string &tagName, std::string &value) {
            ExpandOutputTag(page, tagName, value);
        };
        page.Producer.InputText = passInput = &result;
        job.Output = page.Producer.ProduceText();
        passInput = nullptr;
        job.DocFile = page.CurrentDocument;
        job.Links = std::move(page.Links);
    } catch (const std::exception &e) {
        std::string context = ". Current document is " + page.CurrentDocument + " for template " +
                              GetTemplateName(job.Element, job.TemplateName);
        if (job.Element) {
            context += " while processing " + job.Element->GetName() + " (" + job.Element->ClassName() + ").";
            if (page.LastTagElement)
                context += " A " + page.LastTagName + " tag was processed for " + page.LastTagElement->GetName() + ".";
        }
        if (passInput) {
            job.HasErrorPars = true;
            job.ErrorPars = *passInput;
        }
        if (stylesheetText) {
            job.HasErrorTemp = true;
            job.ErrorTemp = *stylesheetText;
        }
        try {
            throw;
        } catch (Exception &error) {
            error.AppendMessage(context);
            job.Error = std::current_exception();
        } catch (...) {
            job.Error = std::make_exception_ptr(EOwnHandledError(e.what() + context));
        }
    }
    page.Producer.InputText = nullptr;
}

void TAbsSiteBuilder::ReportCreating(const TPageJob &job) {
    const std::string fileName(ExtractFileName(GetDocFileName(job.Element, job.TemplateName)));
    if (job.Element)
        DoStatus("Creating " + fileName + " for " + job.Element->GetFullName(), "");
    else
        DoStatus("Creating " + fileName, "");
}

void TAbsSiteBuilder::WritePage(TPageJob &job) {
    if (job.Error) {
        if (job.HasErrorPars) SaveBytesToFile(OutputDir + "_ErrorPars.txt", job.ErrorPars);
        if (job.HasErrorTemp) SaveBytesToFile(OutputDir + "_ErrorTemp.txt", job.ErrorTemp);
        try {
            std::rethrow_exception(job.Error);
        } catch (Exception &error) {
            if (job.HasErrorPars || job.HasErrorTemp)
                error.AppendMessage(" See the files " + OutputDir + "_Error*.txt for more information." +
                                    " Documents produced: " + std::to_string(DocumentCount));
            throw;
        }
    }
    try {
        SaveBytesToFile(job.DocFile, job.Output);
    } catch (Exception &error) {
        error.AppendMessage(". Current document is " + job.DocFile + " for template " +
                            GetTemplateName(job.Element, job.TemplateName));
        throw;
    }
    job.Output.clear();
    ++DocumentCount;
}

void TAbsSiteBuilder::QueueLinks(const TPageJob &job) {
    for (TAbsElement *element : job.Links)
        Enqueue(element);
}

void TAbsSiteBuilder::ReportPageDone(const TPageJob &job) {
    DoProgress(DocumentCount, QueuedCount(), job.Element ? EstimateTimeLeft() : -1);
}

namespace {

// The workers of a parallel build; stopping and joining them however the build ends.
// Marks the model's names as read by several threads for its lifetime (declared before the threads, so
// that they are joined before it ends).
class TSharedNames {
public:
    TSharedNames() : FWas(AnalysisGlobals && AnalysisGlobals->NamesShared) {
        if (AnalysisGlobals) AnalysisGlobals->NamesShared = true;
    }
    ~TSharedNames() {
        if (AnalysisGlobals) AnalysisGlobals->NamesShared = FWas;
    }
    TSharedNames(const TSharedNames &) = delete;
    TSharedNames &operator=(const TSharedNames &) = delete;

private:
    bool FWas;
};

class TWorkerThreads {
public:
    ~TWorkerThreads() { Stop(); }
    void Stop() {
        {
            std::lock_guard<std::mutex> lock(Mutex);
            Stopping = true;
        }
        WorkAvailable.notify_all();
        for (std::thread &t : Threads)
            if (t.joinable()) t.join();
        Threads.clear();
    }

    std::mutex Mutex;
    std::condition_variable WorkAvailable;
    std::condition_variable PageReady;
    bool Stopping = false;
    std::vector<std::thread> Threads;
};

} // namespace

class TAbsSiteBuilder::TPageScheduler {
public:
    explicit TPageScheduler(TAbsSiteBuilder &builder) : FBuilder(builder) {}

    void Run(int workerCount) {
        auto &jobs = FBuilder.FJobs;
        // Pages made ahead of the commit, at most.
        const std::size_t window = static_cast<std::size_t>(workerCount) * 4;
        // The workers read element names at the same time: none of them may keep one in its element.
        TSharedNames sharedNames;
        TWorkerThreads workers;
        std::size_t nextStart = 0;
        for (int w = 0; w < workerCount; ++w) {
            workers.Threads.emplace_back([&, context = FBuilder.NewPageContext()] {
                for (;;) {
                    std::unique_lock<std::mutex> lock(workers.Mutex);
                    workers.WorkAvailable.wait(lock, [&] {
                        return workers.Stopping ||
                               (nextStart < jobs.size() && nextStart < FBuilder.FCurrentJob + window);
                    });
                    if (workers.Stopping) return;
                    TPageJob &job = *jobs[nextStart++];
                    lock.unlock();
                    FBuilder.ProducePage(*context, job);
                    lock.lock();
                    job.Ready = true;
                    workers.PageReady.notify_all();
                }
            });
        }
        for (std::size_t i = 0;; ++i) {
            TPageJob *job;
            {
                std::unique_lock<std::mutex> lock(workers.Mutex);
                if (i >= jobs.size()) break;
                FBuilder.FCurrentJob = i;
                workers.WorkAvailable.notify_all();
                workers.PageReady.wait(lock, [&] { return jobs[i]->Ready; });
                job = jobs[i].get();
            }
            FBuilder.ReportCreating(*job);
            FBuilder.WritePage(*job);
            {
                // The workers read the job list that the links extend.
                std::lock_guard<std::mutex> lock(workers.Mutex);
                FBuilder.QueueLinks(*job);
            }
            FBuilder.ReportPageDone(*job);
            {
                std::lock_guard<std::mutex> lock(workers.Mutex);
                jobs[i].reset();
            }
            if (FBuilder.Cancelled) break;
        }
    }

private:
    TAbsSiteBuilder &FBuilder;
};

void TAbsSiteBuilder::ProcessDocuments() {
    FStartTicks = TickCount();
    FProcessing = true;
    try {
        DoStatus("Processing documents", "");
        std::vector<std::unique_ptr<TPageJob>> fixed;
        const auto addFixed = [&](const std::string &name) {
            fixed.push_back(std::make_unique<TPageJob>());
            fixed.back()->TemplateName = name;
        };
        if (UseDefaultTemplates)
            for (const char *name : DefaultFixedPageTemplates)
                addFixed(name);
        else
            for (const std::string &name : PrimaryTemplates)
                addFixed(name);
        FFixedPages = fixed.size();
        FJobs.insert(FJobs.begin(), std::make_move_iterator(fixed.begin()), std::make_move_iterator(fixed.end()));
        PrepareForPages();
        int workers = WorkerCount > 0 ? WorkerCount : static_cast<int>(std::thread::hardware_concurrency());
        workers = std::max(workers, 1);
        try {
            if (workers == 1) {
                const std::unique_ptr<TPageContext> page = NewPageContext();
                for (std::size_t i = 0; i < FJobs.size() && !Cancelled; ++i) {
                    FCurrentJob = i;
                    TPageJob &job = *FJobs[i];
                    ReportCreating(job);
                    ProducePage(*page, job);
                    WritePage(job);
                    QueueLinks(job);
                    ReportPageDone(job);
                    FJobs[i].reset();
                }
            } else {
                TPageScheduler(*this).Run(workers);
            }
        } catch (ECancelled &error) {
            error.AppendMessage(". Documents produced: " + std::to_string(DocumentCount));
            throw;
        }
        if (!Cancelled) DoStatus("All documents processed", "");
    } catch (...) {
        ElapsedMs = static_cast<std::uint32_t>(TickCount() - FStartTicks);
        throw;
    }
    ElapsedMs = static_cast<std::uint32_t>(TickCount() - FStartTicks);
}

} // namespace tav
