// Placeholder translation unit for the game library while it has no sources.
