// This file contains what the Windows DLL does when it is loaded and unloaded, and the
// four entry points that make it a COM in-process server with no classes.
//
// Loading initialises nothing. Unloading lets go of the output files kept open between
// calls; a run still open is not closed and nothing is written.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <objbase.h>

#include "Unit_Validacao_SPED/EstadoSPED.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD motivo, LPVOID) {
    if (motivo == DLL_PROCESS_DETACH) rb::FechaSaidas();
    return TRUE;
}

// The library registers no COM class: every class identifier is unknown here, and there
// is nothing to register, to remove or to keep the DLL loaded for.
extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID, REFIID, LPVOID* objeto) {
    if (objeto) *objeto = nullptr;
    return CLASS_E_CLASSNOTAVAILABLE;
}

extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow(void) { return S_OK; }

extern "C" HRESULT STDAPICALLTYPE DllRegisterServer(void) { return S_OK; }

extern "C" HRESULT STDAPICALLTYPE DllUnregisterServer(void) { return S_OK; }
