import Korvanta.Shell
import Korvanta.Printing

KorvantaApp {
    PrintPreviewHost {}
}
