// The pictures and the help page of the dialogs, compiled into vorlath_ui as Qt resources.
#pragma once

#include <QtCore/qglobal.h>

namespace vorlath {

// Resource paths; the files live in resources/ and are remade by resources/make_pictures.sh.
// 420 x 347 JPEG; its translation names the picture with the subtitle in that language.
inline constexpr const char* kSplashPicture =
    QT_TRANSLATE_NOOP("vorlath::SplashPicture", ":/vorlath/splash.jpg");
inline constexpr const char* kProgressAnimation = ":/vorlath/progress.gif";  // 310 x 35, 21 frames
inline constexpr const char* kMachineAnimation = ":/vorlath/machine.gif";    // 150 x 131, 18 frames
inline constexpr const char* kConnectorPicture = ":/vorlath/connector.png";  // 295 x 100
// Its translation names the page in the interface language (support_en.html).
inline constexpr const char* kSupportPage =
    QT_TRANSLATE_NOOP("vorlath::HelpPage", "qrc:/vorlath/support.html");

// Registers the resources above. vorlath_ui is a static library, so its resource object is
// linked only when something calls this. Every entry function of the dialogs calls it; it is
// cheap and safe to call again.
void initDialogResources();

}  // namespace vorlath
