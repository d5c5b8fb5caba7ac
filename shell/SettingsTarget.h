#pragma once

namespace velumo {

// What ApplySettings asks of the main window, one call per step, in this order. The window
// implements it; tests use a recording fake.
class SettingsTarget {
public:
    virtual ~SettingsTarget() = default;

    // 1. Control quality (1 Low, 2 Medium, 3 High) and the check marks of both quality menus.
    virtual void applyMovieQuality(int quality) = 0;
    // 2. Only with LoadLastSize: explicit placement instead of centring, then the bounds.
    virtual void applyLastBounds(int left, int top, int height, int width) = 0;
    // 3. MiAutoSize.
    virtual void checkAutoSize(bool on) = 0;
    // 4. Only when DefaultBkColor is off: check MiBkColorSelect and set the control's
    //    BackgroundColor to `rgb` (already 0xRRGGBB).
    virtual void applyCustomBackground(int rgb) = 0;
    // 5. MiForcePlay.
    virtual void checkForcePlay(bool on) = 0;
    // 6. The skin item of 0, 1, 2 and the skin itself.
    virtual void applySkin(int skin) = 0;
    // 7. MiLockTb and TBtnLockTb.
    virtual void applyLockToolBar(bool on) = 0;
    // 8. List and browser panels, their menu items, buttons and splitters.
    virtual void applyPanels(bool showList, bool showExplorer) = 0;
    // 9. Only when RandomPlay is on: MiRandomPlay and MiLstPopRandomPlay.
    virtual void checkRandomPlay() = 0;
    // 10. MiOwnPopMenu for 1, else MiActiveXMenu.
    virtual void checkBackMenu(int backMenu) = 0;
};

} // namespace velumo
