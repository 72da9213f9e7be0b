/*
 * Checks the step-by-step set-up of a DirectDraw overlay against a fake display adapter. The
 * adapter's state lives in the fixture and not in the fake, because the capture object owns the
 * fake and the test still has to change and read that state. Start runs the steps as far as they
 * go. After that the capture is either done, has given up, or keeps ticking to try again.
 */
#include "framework/Geometry.h"
#include "sharing/capture/OverlayCapture.h"
#include "support/Waiting.h"

#include <set>

namespace CorvaneClient
{
namespace
{

constexpr int kFirstRgbFormat = 5;

// A display adapter whose overlay accepts the formats that a test lists.
struct CAdapterState
{
    bool hasLibrary = true;
    DWORD capabilities = DDCAPS_OVERLAY;
    // By default the very first format is accepted, so the search ends at once.
    std::set<int> acceptedFormats{0};
    // How many calls to GetBackBuffer fail before they begin to succeed.
    int backBufferFailures = 0;
    std::vector<int> triedFormats;
    bool shown = false;
    int holding = 0; // objects created and not released
};

class CFakeOverlay : public IDirectDrawOverlay
{
public:
    explicit CFakeOverlay(CAdapterState& state) : m_state(state) {}

    bool LoadDirectDraw() override { return m_state.hasLibrary; }
    bool Create(DDCAPS& capabilities) override
    {
        // DirectDraw structures carry their own size, which the caller must fill in before the
        // call.
        EXPECT_EQ(capabilities.dwSize, sizeof(DDCAPS));
        capabilities.dwCaps = m_state.capabilities;
        ++m_state.holding;
        return true;
    }
    bool CreatePrimarySurface() override { return true; }
    bool CreateOverlaySurface(const DDPIXELFORMAT& format) override
    {
        // Turns the format back into its index by comparing whole structures, so the test can name
        // formats by number. A format outside the list is refused and not recorded.
        for (int index = 0; index < COverlayCapture::kFormatCount; ++index)
        {
            const DDPIXELFORMAT candidate = COverlayCapture::GetPixelFormat(index);
            if (std::memcmp(&candidate, &format, sizeof format) == 0)
            {
                m_state.triedFormats.push_back(index);
                return m_state.acceptedFormats.contains(index);
            }
        }
        return false;
    }
    // With 1 failure set, the first call sees 1 and fails, the next sees 0 and succeeds, and so do
    // the later ones as the count goes below zero.
    bool GetBackBuffer() override { return m_state.backBufferFailures-- <= 0; }
    bool TestCooperativeLevel() override { return true; }
    void PrepareBackBuffer() override {}
    bool ShowOverlay(const RECT& destination, DWORD flags, DDOVERLAYFX& effects) override
    {
        EXPECT_EQ(CRect(destination), CRect(0, 0, 1, 1));
        EXPECT_EQ(flags, static_cast<DWORD>(DDOVER_SHOW));
        EXPECT_EQ(effects.dwSize, sizeof(DDOVERLAYFX));
        m_state.shown = true;
        return true;
    }
    void Release() override
    {
        m_state.holding = 0;
        m_state.shown = false;
    }

private:
    CAdapterState& m_state;
};

class Overlay : public testing::Test
{
protected:
    // Declared before overlay so that it outlives the fake, which keeps a reference to it.
    CAdapterState adapter;
    COverlayCapture overlay{std::make_unique<CFakeOverlay>(adapter)};
};

TEST_F(Overlay, ShowsAOnePixelOverlayAndStopsTicking)
{
    overlay.Start();
    // Checked with no wait in between, so the whole set-up has to run inside Start.
    EXPECT_EQ(overlay.GetStep(), COverlayCapture::Step::Done);
    EXPECT_TRUE(adapter.shown);
    EXPECT_FALSE(overlay.IsTicking());

    overlay.Stop();
    EXPECT_EQ(overlay.GetStep(), COverlayCapture::Step::CreateDirectDraw);
    EXPECT_EQ(adapter.holding, 0);
}

TEST_F(Overlay, WithoutOverlaySupportKeepsAskingOnceASecond)
{
    // An adapter without overlays leaves the capture at this step and ticking, unlike a missing
    // library, which stops it for good.
    adapter.capabilities = 0;
    overlay.Start();
    EXPECT_EQ(overlay.GetStep(), COverlayCapture::Step::CheckOverlaySupport);
    EXPECT_TRUE(overlay.IsTicking());
    overlay.Stop();
    EXPECT_FALSE(overlay.IsTicking());
    EXPECT_EQ(adapter.holding, 0);
}

TEST_F(Overlay, WithoutDirectDrawGivesUp)
{
    adapter.hasLibrary = false;
    overlay.Start();
    EXPECT_EQ(overlay.GetStep(), COverlayCapture::Step::CreateDirectDraw);
    EXPECT_FALSE(overlay.IsTicking());
}

TEST_F(Overlay, FindsTheFirstAcceptedFormatAndTriesItFirstNextTime)
{
    // Formats 0 to 6 are refused, so 7 is found first and 11 is not needed.
    adapter.acceptedFormats = {7, 11};
    adapter.backBufferFailures = 1; // the first overlay is of no use, so the set-up begins again
    overlay.Start();
    EXPECT_EQ(overlay.GetStep(), COverlayCapture::Step::CreateDirectDraw);
    // The format index survives the restart although everything created was released.
    EXPECT_EQ(overlay.GetFormatIndex(), 7);
    EXPECT_EQ(adapter.holding, 0);

    // Cleared so that only the second round is recorded. That round comes with a later tick, hence
    // the wait, and trying 7 alone shows that the search did not begin again at 0.
    adapter.triedFormats.clear();
    ASSERT_TRUE(WaitUntil([&] { return overlay.GetStep() == COverlayCapture::Step::Done; }));
    EXPECT_EQ(adapter.triedFormats, std::vector<int>{7});
    EXPECT_GE(overlay.GetFormatIndex(), kFirstRgbFormat);
}

} // namespace
} // namespace CorvaneClient
