import Korvanta.Shell

KorvantaApp {}
