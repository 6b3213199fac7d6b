# Installation layout and packages (desktop entry, icon, CPack).
