#ifndef DRAVONIK_VIDEOLIBS_H
#define DRAVONIK_VIDEOLIBS_H

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

// Each FFmpeg function the video decoder calls, with the library that holds it.
#define DRAVONIK_VIDEO_FUNCTIONS(X)                                                                                 \
    X(AVUTIL, av_channel_layout_copy)                                                                               \
    X(AVUTIL, av_channel_layout_default)                                                                            \
    X(AVUTIL, av_channel_layout_uninit)                                                                             \
    X(AVUTIL, av_frame_alloc)                                                                                       \
    X(AVUTIL, av_frame_free)                                                                                        \
    X(AVUTIL, av_frame_unref)                                                                                       \
    X(AVUTIL, av_freep)                                                                                             \
    X(AVUTIL, av_image_get_buffer_size)                                                                             \
    X(AVUTIL, av_log_set_level)                                                                                     \
    X(AVUTIL, av_mallocz)                                                                                           \
    X(AVCODEC, av_packet_alloc)                                                                                     \
    X(AVCODEC, av_packet_free)                                                                                      \
    X(AVCODEC, avcodec_alloc_context3)                                                                              \
    X(AVCODEC, avcodec_find_decoder)                                                                                \
    X(AVCODEC, avcodec_flush_buffers)                                                                               \
    X(AVCODEC, avcodec_free_context)                                                                                \
    X(AVCODEC, avcodec_open2)                                                                                       \
    X(AVCODEC, avcodec_parameters_to_context)                                                                       \
    X(AVCODEC, avcodec_receive_frame)                                                                               \
    X(AVCODEC, avcodec_send_packet)                                                                                 \
    X(AVFORMAT, av_guess_frame_rate)                                                                                \
    X(AVFORMAT, av_read_frame)                                                                                      \
    X(AVFORMAT, av_seek_frame)                                                                                      \
    X(AVFORMAT, avformat_close_input)                                                                               \
    X(AVFORMAT, avformat_find_stream_info)                                                                          \
    X(AVFORMAT, avformat_open_input)                                                                                \
    X(SWRESAMPLE, swr_alloc_set_opts2)                                                                              \
    X(SWRESAMPLE, swr_convert)                                                                                      \
    X(SWRESAMPLE, swr_free)                                                                                         \
    X(SWRESAMPLE, swr_get_out_samples)                                                                              \
    X(SWRESAMPLE, swr_init)                                                                                         \
    X(SWRESAMPLE, swr_set_matrix)                                                                                   \
    X(SWSCALE, sws_freeContext)                                                                                     \
    X(SWSCALE, sws_getCachedContext)                                                                                \
    X(SWSCALE, sws_getColorspaceDetails)                                                                            \
    X(SWSCALE, sws_scale)                                                                                           \
    X(SWSCALE, sws_setColorspaceDetails)

// FFmpeg's entry points for the video decoder, looked up in its libraries
// at run time. The libraries pull in about a hundred more shared objects,
// so the program starts without them; preload loads them on a thread of its
// own while the start-up goes on, and get waits for that load. The libraries
// stay loaded until the process ends.
struct VideoLibs {
#define DRAVONIK_VIDEO_POINTER(library, name) decltype(&::name) name;
    DRAVONIK_VIDEO_FUNCTIONS(DRAVONIK_VIDEO_POINTER)
#undef DRAVONIK_VIDEO_POINTER

    // Loads the libraries once (or waits for the load preload began). A
    // library or function that cannot be found throws
    // TVK::FatalErrorException naming it, on this and every later call.
    static const VideoLibs& get();
    // The entry points once a load has succeeded, else null.
    static const VideoLibs* ifLoaded();
    // Starts the load on a thread of its own; later calls do nothing.
    static void preload();
};

#endif
