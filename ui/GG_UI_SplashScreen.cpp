/*
 * Shows the splash panel, gives the loading bar the same showTime that the routine then waits, and
 * finally hides the panel and destroys its own object.
 */
#include "ui/GG_UI_SplashScreen.h"

#include "platform/engine/Scene.h"
#include "ui/GG_UI_ProgressBar_Slider.h"

void GG_UI_SplashScreen::OnStart() {
    StartRoutine(f_Show());
}

engine::Routine GG_UI_SplashScreen::f_Show() {
    if (splashPanel) splashPanel->SetActive(true);
    if (loadingBar) {
        loadingBar->CreateProgressBar(0, 0, 1);
        loadingBar->SetValue(1, showTime);
    }
    co_await engine::Seconds(showTime);
    if (splashPanel) splashPanel->SetActive(false);
    engine::Destroy(gameObject());
}
