#pragma once

#include "Extensions/CodeReader.h"
#include "Extensions/LuminanceBuffer.h"
#include "Extensions/ZbarReader.h"

#include <QList>
#include <ZXing/DecodeHints.h>
#include <ZXing/Result.h>
#include <atomic>
#include <functional>
#include <optional>
#include <vector>

class QTransform;
struct Bullseye;

// One look for codes in one image: the common pass of the library over the whole image, then,
// when it decodes nothing, the extra passes for what the library misses (light-on-dark codes,
// Aztec and Data Matrix symbols away from the middle, barcodes turned far from level).
class CodeSearch
{
public:
    using FoundCode = CodeReader::FoundCode;
    using Scope = CodeReader::Scope;

    // The image must outlive the search.
    CodeSearch(const LuminanceView& image, Scope scope);

    // Every pass the scope asks for.
    QList<FoundCode> run();
    // One camera frame: the common pass, then, when it decodes nothing, the extra pass `step`
    // (of CodeReader::FrameReader::extraPasses), each costing a small part of the common
    // pass. Together they look where run() does.
    QList<FoundCode> runCommonAndStep(int step);
    // The common pass alone (a very large picture, its extra passes run on a smaller copy).
    QList<FoundCode> runCommonPass();

    // The codes a library result stands for in the image (`toImage` maps the result's
    // coordinates onto it); no symbology when the library's format is not one of ours.
    static FoundCode convert(const ZXing::Result& result, const QTransform& toImage);

private:
    // One step of a still image's search, in the order the steps are tried; the steps of one
    // stage always run together, and a stage runs only when the earlier ones decoded nothing.
    struct Step
    {
        int stage;
        std::function<void(CodeSearch&)> run;
    };
    // Runs the steps, side by side where there are cores, each on a search of its own, and
    // keeps what the stages up to the first that decoded found, as running them one after
    // another would. Steps of a later stage stop as soon as an earlier stage has decoded.
    void runSteps(const std::vector<Step>& steps);
    // A search for one step: shares this search's image and its inverted copy.
    CodeSearch(const CodeSearch& parent, int stage, std::atomic<int>* settled);

    QList<FoundCode> finish();
    LuminanceView inverted();
    bool enough() const
    {
        return (m_scope == Scope::FirstCode && m_decoded) ||
               (m_settled && m_settled->load(std::memory_order_relaxed) < m_stage);
    }
    bool add(const FoundCode& sighting);
    // Keeps a sighting already checked (by the step's own search) unless it repeats one.
    bool keep(const FoundCode& code);
    void addAll(const ZXing::Results& results, const QTransform& toImage);
    void addAll(const ZXing::Results& results);
    void checkAztec(FoundCode& code);
    static ZXing::DecodeHints hints(bool reportUndecoded);
    void commonPass(const LuminanceView& view, bool reportUndecoded);
    void linearPass(const LuminanceView& view, bool reportUndecoded, const QTransform& toImage);
    void turnedLinearPass(qreal angle);
    void rescaledLinearPass(qreal factor);
    void aztecPass();
    void aztecCandidate(const Bullseye& eye);
    void perspectivePass(const LuminanceView& source, const Bullseye& eye,
                         const QTransform& moduleToImage);
    void dataMatrixPass(int fromRow, int toRow);
    void zbarPass(int density, ZbarReader::Part part);
    bool zbarAgrees(const FoundCode& code);

    const LuminanceView& m_image;
    const Scope m_scope;
    LuminanceBuffer m_inverted;
    const LuminanceBuffer* m_sharedInverted = nullptr;
    // In a step's search: its stage, and the earliest stage that has decoded so far.
    int m_stage = 0;
    std::atomic<int>* m_settled = nullptr;
    QList<FoundCode> m_found;
    bool m_decoded = false;
    std::optional<QList<FoundCode>> m_zbarFound;
};
