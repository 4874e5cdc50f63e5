// Placeholder so the platform library has a source until its files land.
