// The filter behind CTestWebcam: one output pin of the capture category, which offers RGB24 at the webcam's sizes and
// pushes frames from a thread of its own while the graph runs.
#pragma once

#include "support/webcam/TestWebcam.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace CorvaneTests
{

// Shared by a factory, its filters and their pins through shared_ptr, so it lasts as long as the
// longest-lived of them. The counters are atomic because streaming threads change them while other
// threads may read them.
struct TestWebcamState
{
    TestWebcamSettings settings;
    // Counts only the samples that the receiver accepted.
    std::atomic<unsigned> framesDelivered{0};
    // The number of streaming threads alive, including those of paused filters.
    std::atomic<int> streaming{0};
};

// Declared ahead because the pin refers to its filter, while the filter holds the pin by value and
// so needs the pin's full definition first.
class CTestWebcamFilter;

// A member of its filter, without a reference count of its own. The graph calls its COM methods,
// the filter starts and stops it, and Stream runs on the thread in between.
class CTestWebcamPin : public IPin, public IAMStreamConfig, public IKsPropertySet
{
public:
    CTestWebcamPin(CTestWebcamFilter& filter, std::shared_ptr<TestWebcamState> state);

    // IUnknown, shared with the filter.
    STDMETHODIMP QueryInterface(REFIID id, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    // IPin
    STDMETHODIMP Connect(IPin* receiver, const AM_MEDIA_TYPE* type) override;
    // An output pin starts connections itself and is never the receiving end.
    STDMETHODIMP ReceiveConnection(IPin*, const AM_MEDIA_TYPE*) override { return E_UNEXPECTED; }
    STDMETHODIMP Disconnect() override;
    STDMETHODIMP ConnectedTo(IPin** pin) override;
    STDMETHODIMP ConnectionMediaType(AM_MEDIA_TYPE* type) override;
    STDMETHODIMP QueryPinInfo(PIN_INFO* info) override;
    STDMETHODIMP QueryDirection(PIN_DIRECTION* direction) override;
    STDMETHODIMP QueryId(LPWSTR* id) override;
    STDMETHODIMP QueryAccept(const AM_MEDIA_TYPE* type) override;
    STDMETHODIMP EnumMediaTypes(IEnumMediaTypes** types) override;
    STDMETHODIMP QueryInternalConnections(IPin**, ULONG*) override { return E_NOTIMPL; }
    // End of stream and flushes travel downstream into input pins, so an output pin refuses them.
    STDMETHODIMP EndOfStream() override { return E_UNEXPECTED; }
    STDMETHODIMP BeginFlush() override { return E_UNEXPECTED; }
    STDMETHODIMP EndFlush() override { return E_UNEXPECTED; }
    STDMETHODIMP NewSegment(REFERENCE_TIME, REFERENCE_TIME, double) override { return S_OK; }

    // IAMStreamConfig
    STDMETHODIMP SetFormat(AM_MEDIA_TYPE* type) override;
    STDMETHODIMP GetFormat(AM_MEDIA_TYPE** type) override;
    STDMETHODIMP GetNumberOfCapabilities(int* count, int* size) override;
    STDMETHODIMP GetStreamCaps(int index, AM_MEDIA_TYPE** type, BYTE* capabilities) override;

    // IKsPropertySet: only the pin's category.
    STDMETHODIMP Set(REFGUID, DWORD, void*, DWORD, void*, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP Get(REFGUID set, DWORD id, void*, DWORD, void* data, DWORD size, DWORD* returned) override;
    STDMETHODIMP QuerySupported(REFGUID set, DWORD id, DWORD* support) override;

    // For the filter.
    HRESULT StartStreaming();
    // Returns only once the thread has ended. It must not be called on that thread, which would
    // then join itself.
    void StopStreaming();

    // A new media type for the size, which the caller frees.
    static AM_MEDIA_TYPE* MakeMediaType(SIZE size, int framesPerSecond);

private:
    bool IsOffered(const AM_MEDIA_TYPE& type) const;
    void Stream();

    // Not counted: the filter owns the pin, and a counted reference would keep the filter alive
    // for ever.
    CTestWebcamFilter& m_filter;
    std::shared_ptr<TestWebcamState> m_state;
    // Guards the format and the connection. It is not recursive, so a method that holds it must
    // not call another that takes it.
    std::mutex m_lock;
    // Always one of the offered sizes: the constructor takes the first, and SetFormat checks any
    // other with IsOffered.
    CMediaType m_format;
    CComPtr<IPin> m_connected;
    CComPtr<IMemInputPin> m_input;
    // Null while unconnected, which StartStreaming takes to mean that there is nothing to stream.
    CComPtr<IMemAllocator> m_allocator;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    // Manual-reset, so once set it ends every later wait at once, until StartStreaming resets it.
    HANDLE m_wake = CreateEventW(nullptr, TRUE, FALSE, nullptr);
};

// Moves between stopped, paused and running. The pin's thread is started by Pause and joined by
// Stop, and frames flow only while running. It is created with one reference and deletes itself
// when the last is released, so it must be made with new.
class CTestWebcamFilter : public IBaseFilter
{
public:
    CTestWebcamFilter(REFCLSID classId, std::shared_ptr<TestWebcamState> state);
    virtual ~CTestWebcamFilter();

    STDMETHODIMP QueryInterface(REFIID id, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_references; }
    STDMETHODIMP_(ULONG) Release() override;

    // IPersist
    STDMETHODIMP GetClassID(CLSID* classId) override;
    // IMediaFilter
    STDMETHODIMP Stop() override;
    STDMETHODIMP Pause() override;
    STDMETHODIMP Run(REFERENCE_TIME start) override;
    STDMETHODIMP GetState(DWORD timeout, FILTER_STATE* state) override;
    STDMETHODIMP SetSyncSource(IReferenceClock* clock) override;
    STDMETHODIMP GetSyncSource(IReferenceClock** clock) override;
    // IBaseFilter
    STDMETHODIMP EnumPins(IEnumPins** pins) override;
    STDMETHODIMP FindPin(LPCWSTR id, IPin** pin) override;
    STDMETHODIMP QueryFilterInfo(FILTER_INFO* info) override;
    STDMETHODIMP JoinFilterGraph(IFilterGraph* graph, LPCWSTR name) override;
    STDMETHODIMP QueryVendorInfo(LPWSTR*) override { return E_NOTIMPL; }

    // Called from the pin's thread while the graph changes the state on another, hence the atomic
    // state.
    bool IsRunning() const { return m_filterState == State_Running; }

private:
    CLSID m_classId;
    std::shared_ptr<TestWebcamState> m_state;
    std::atomic<ULONG> m_references{1};
    std::atomic<FILTER_STATE> m_filterState{State_Stopped};
    IFilterGraph* m_graph = nullptr; // not counted: the graph holds the filter
    // The name that the graph gave on joining; empty until then.
    std::wstring m_name;
    CComPtr<IReferenceClock> m_clock;
    // Declared last, so it is built after the state that its thread reads and destroyed before it.
    CTestWebcamPin m_pin;
};

// Makes filters of one webcam, which share its state.
class CTestWebcamFactory : public IClassFactory
{
public:
    CTestWebcamFactory(REFCLSID classId, std::shared_ptr<TestWebcamState> state);
    virtual ~CTestWebcamFactory() = default;

    STDMETHODIMP QueryInterface(REFIID id, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_references; }
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID id, void** object) override;
    // The factory lives in the test's own process, so there is no server to keep loaded.
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }

    // The reference is valid only as long as this factory or one of its filters holds the state.
    const TestWebcamState& GetState() const { return *m_state; }

private:
    std::atomic<ULONG> m_references{1};
    CLSID m_classId;
    std::shared_ptr<TestWebcamState> m_state;
};

} // namespace CorvaneTests
