# The programs of the web site, in the order of the index page: the name, a
# short German title and one German line on what the program shows. A program
# gets its page once its target exists in the build.
set(MATHDEMOS_WEB_PROGRAMS
  probnet   "Wahrscheinlichkeitsnetz"
            "Wie die Skala des Wahrscheinlichkeitsnetzes aus der Normalverteilung entsteht."
  sampleval "Auswertung einer Stichprobe"
            "Arbeitsblatt zur näherungsweisen Auswertung einer normalverteilten Stichprobe: Klassentabelle und Wahrscheinlichkeitsnetz."
  linode    "Lineare Differentialgleichung"
            "Richtungsfeld und spezielle Lösungen von y' − y = g(x) für fünf Störfunktionen."
  trigkurv  "Die allgemeine Sinusfunktion"
            "Wie a, b, c und d die Sinuskurve verändern, dazu Summen, Produkte und Lissajous-Figuren – Schritt für Schritt gezeichnet."
  pistab    "π aus Vielecken, stabil"
            "Die Flächen einbeschriebener regelmäßiger n-Ecke nähern π an – mit einer numerisch stabilen Formel."
  piunstab  "π aus Vielecken, instabil"
            "Dieselbe Näherung mit einer instabilen Formel: wie Rundungsfehler das Ergebnis zerstören."
  countloop "Zählschleife"
            "Warum eine Zählschleife mit reeller Schrittweite ihren Endwert meist verfehlt."
)

# Tools that get a page too, listed apart on the index.
set(MATHDEMOS_WEB_TOOLS
  testcard  "Testbild"
            "Alle Grafikoperationen auf einem Bild, zum Prüfen der Anzeige mit jeder Grafikkarte."
)

# What each page offers beside the screen: whether the program shows
# graphics (its page then links the other adapters) and the keys of its
# on-screen key bar for touch screens, as the browser names them
# (KeyboardEvent.key; "Space" for the space bar).
set(MATHDEMOS_WEB_PAGE_KEYS
  countloop text     "0 1 2 3 4 5 6 7 8 9 . - E Backspace Enter Escape"
  pistab    text     "Escape"
  piunstab  text     "Escape"
  trigkurv  graphics "F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 Space n 0 1 2 3 4 5 6 7 8 9 - , Backspace Enter Escape"
  linode    graphics "0 1 2 3 4 5 6 7 8 9 . - e Backspace Enter Escape"
  probnet   graphics "Enter"
  sampleval graphics "Enter"
  testcard  graphics "Enter"
)
