#pragma once
// Classes and titles by which the client finds the programs it works with, and by which they find the client.

#include "framework/Win32.h"

#include <vector>

// The client's own windows.
inline constexpr wchar_t kCommunicationWindowClass[] = L"CorvaneCommunicationWindow";
inline constexpr wchar_t kCommunicationWindowTitle[] = L"Corvane Communication Window";
inline constexpr wchar_t kHostWindowClass[] = L"CorvaneHostClass";
inline constexpr wchar_t kVideoWindowClass[] = L"CorvaneVideoWindow";
inline constexpr wchar_t kInvisibleWindowClass[] = L"QCSInvisibleWindow";
inline constexpr wchar_t kInvisibleWindowTitle[] = L"Hidden QCS window";

// The partners that receive the client's messages. The welcome centre's title is a deployment setting.
inline constexpr wchar_t kCollaborateWindowClass[] = L"QuelmCorporateSoftwareClass";
inline constexpr wchar_t kCollaborateWindowTitle[] = L"VARDEL_CORVANE_COLLABORATE_WINDOW";
inline constexpr wchar_t kSimulatorWindowClass[] = L"#32770";
inline constexpr wchar_t kSimulatorWindowTitle[] = L"WendrixSim";
inline constexpr wchar_t kWelcomeCommWindowClass[] = L"Vardel_WelcomeCenterCommWindow";
inline constexpr wchar_t kShellWindowClass[] = L"MirrelShellWindowClass";
inline constexpr wchar_t kShellWindowTitle[] = L"MirrelShellWindow";

// The board software.
inline constexpr wchar_t kBoardToolsWindowClass[] = L"QuelmBoardToolsUniqueClass";
inline constexpr wchar_t kFloatingToolsWindowClass[] = L"QUELM_FTOOL_6";

// The partner windows that exist now, in the order in which they are told: collaborate window, simulator, welcome
// centre, shell. Both class and title must match.
std::vector<HWND> FindPartnerWindows();

// The top bar, which is told of mode changes; null when it is not running or its title is not configured.
HWND FindTopBarWindow();

// Another client's communication window, or null.
HWND FindOtherCommunicationWindow(HWND own);

// Whether another client process has its find-us window.
bool IsAnotherClientRunning();
