// Pictures the browser decodes itself. A picture with transparency comes as
// WebP, a third of its PNG's size: the browser decodes it, WebGL reads its
// pixels back as they are (a 2D canvas would premultiply them and lose the
// colour of faint pixels), and the game gets them as QOI, which its image
// loader reads, under the PNG's name. Where a browser cannot do that exactly
// (checked once on a tiny picture) the page fetches the PNGs instead.
"use strict";

var OrchardPictures = (function () {
  // A 2 x 1 lossless WebP: (10, 200, 30, 128) and (250, 5, 100, 33).
  var probeWebp = "UklGRiQAAABXRUJQVlA4TBcAAAAvAQAAEA/wHuQrwN/D6IChEY4KRPQ/AAA=";
  var probePixels = [10, 200, 30, 128, 250, 5, 100, 33];
  var reader = null;

  function makeReader() {
    var canvas = typeof OffscreenCanvas !== "undefined" ? new OffscreenCanvas(1, 1) : document.createElement("canvas");
    var gl = canvas.getContext("webgl2", { premultipliedAlpha: false, antialias: false, depth: false, stencil: false });
    if (!gl) return null;
    var texture = gl.createTexture();
    var framebuffer = gl.createFramebuffer();
    return function (bitmap) {
      var width = bitmap.width;
      var height = bitmap.height;
      gl.bindTexture(gl.TEXTURE_2D, texture);
      gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
      gl.pixelStorei(gl.UNPACK_COLORSPACE_CONVERSION_WEBGL, gl.NONE);
      gl.pixelStorei(gl.UNPACK_FLIP_Y_WEBGL, false);
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA8, gl.RGBA, gl.UNSIGNED_BYTE, bitmap);
      gl.bindFramebuffer(gl.FRAMEBUFFER, framebuffer);
      gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, texture, 0);
      var pixels = new Uint8Array(width * height * 4);
      // The texture's first row is the picture's top row: read in that order.
      gl.readPixels(0, 0, width, height, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
      gl.bindFramebuffer(gl.FRAMEBUFFER, null);
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA8, 1, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, null); // frees the memory
      if (bitmap.close) bitmap.close();
      if (gl.getError() !== gl.NO_ERROR) throw new Error("WebGL could not read the picture back");
      return { width: width, height: height, pixels: pixels };
    };
  }

  /** Decodes WebP bytes into {width, height, pixels} (RGBA, not premultiplied). */
  function decode(bytes) {
    var blob = new Blob([bytes], { type: "image/webp" });
    return createImageBitmap(blob, { premultiplyAlpha: "none", colorSpaceConversion: "none" }).then(reader);
  }

  /** Resolves to true when this browser decodes WebP to the exact pixels. */
  function check() {
    try {
      if (typeof createImageBitmap !== "function") return Promise.resolve(false);
      reader = makeReader();
      if (!reader) return Promise.resolve(false);
      var bytes = Uint8Array.from(atob(probeWebp), function (c) {
        return c.charCodeAt(0);
      });
      return decode(bytes).then(
        function (image) {
          for (var i = 0; i < probePixels.length; i++) if (image.pixels[i] !== probePixels[i]) return false;
          return image.width === 2 && image.height === 1;
        },
        function () {
          return false;
        }
      );
    } catch (e) {
      return Promise.resolve(false);
    }
  }

  /** The QOI file of RGBA pixels (the format's own encoder, in short). */
  function qoi(width, height, pixels) {
    var out = new Uint8Array(14 + width * height * 5 + 8);
    var view = new DataView(out.buffer);
    out.set([0x71, 0x6f, 0x69, 0x66]); // "qoif"
    view.setUint32(4, width);
    view.setUint32(8, height);
    out[12] = 4; // channels
    out[13] = 0; // sRGB with linear alpha
    var p = 14;
    var index = new Uint8Array(256);
    var pr = 0, pg = 0, pb = 0, pa = 255;
    var run = 0;
    var last = pixels.length - 4;
    for (var i = 0; i <= last; i += 4) {
      var r = pixels[i], g = pixels[i + 1], b = pixels[i + 2], a = pixels[i + 3];
      if (r === pr && g === pg && b === pb && a === pa) {
        run++;
        if (run === 62 || i === last) {
          out[p++] = 0xc0 | (run - 1);
          run = 0;
        }
        continue;
      }
      if (run > 0) {
        out[p++] = 0xc0 | (run - 1);
        run = 0;
      }
      var slot = ((r * 3 + g * 5 + b * 7 + a * 11) % 64) * 4;
      if (index[slot] === r && index[slot + 1] === g && index[slot + 2] === b && index[slot + 3] === a) {
        out[p++] = slot >> 2;
      } else {
        index[slot] = r;
        index[slot + 1] = g;
        index[slot + 2] = b;
        index[slot + 3] = a;
        if (a === pa) {
          var vr = ((r - pr) << 24) >> 24;
          var vg = ((g - pg) << 24) >> 24;
          var vb = ((b - pb) << 24) >> 24;
          var vgr = vr - vg;
          var vgb = vb - vg;
          if (vr > -3 && vr < 2 && vg > -3 && vg < 2 && vb > -3 && vb < 2) {
            out[p++] = 0x40 | ((vr + 2) << 4) | ((vg + 2) << 2) | (vb + 2);
          } else if (vgr > -9 && vgr < 8 && vg > -33 && vg < 32 && vgb > -9 && vgb < 8) {
            out[p++] = 0x80 | (vg + 32);
            out[p++] = ((vgr + 8) << 4) | (vgb + 8);
          } else {
            out[p++] = 0xfe;
            out[p++] = r;
            out[p++] = g;
            out[p++] = b;
          }
        } else {
          out[p++] = 0xff;
          out[p++] = r;
          out[p++] = g;
          out[p++] = b;
          out[p++] = a;
        }
      }
      pr = r;
      pg = g;
      pb = b;
      pa = a;
    }
    out[p + 7] = 1; // the end mark: seven zero bytes and a one
    return out.subarray(0, p + 8);
  }

  return {
    check: check,
    decode: decode,
    qoi: qoi,
    /** WebP bytes to the QOI file the game reads (a promise). */
    toQoi: function (bytes) {
      return decode(bytes).then(function (image) {
        return qoi(image.width, image.height, image.pixels);
      });
    },
  };
})();
