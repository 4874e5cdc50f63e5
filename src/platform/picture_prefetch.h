// Pictures decoded ahead on worker threads: a set-up that is about to load several large
// pictures names them first, and each LoadImageFile of one of them then finds its pixels
// decoded (or waits for the worker that has it in hand) instead of decoding in turn.
#pragma once

#include <string>
#include <vector>

// Reads and decodes these files on up to three worker threads. A picture that is never
// loaded keeps its pixels until ForgetPrefetchedPictures.
void PrefetchPictures(const std::vector<std::string>& paths);

// Waits for the workers and drops what was decoded and not taken.
void ForgetPrefetchedPictures();
