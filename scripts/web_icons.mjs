// Paints the home-screen icons from the game's own sprite recipe (the lab's logo) with the browser
// build itself, run under node: node scripts/web_icons.mjs BUILD_DIR
import { createRequire } from 'node:module';
import { readFileSync, writeFileSync, mkdirSync } from 'node:fs';
import { deflateSync } from 'node:zlib';
import path from 'node:path';

const out = process.argv[2];
const require = createRequire(import.meta.url);
const createHybridlab = require(path.resolve(out, 'hybridlab.js'));
const BACKGROUND = [0x10, 0x20, 0x2c];

const M = await createHybridlab({
  locateFile: (p) => path.resolve(out, p),
  wasmBinary: readFileSync(path.resolve(out, 'hybridlab.wasm')),
  hl: { glyph: () => 0 },
  print: () => {},
});
const size = M._malloc(8);
const ptr = M._hl_paint_sprite(M.allocateUTF8('hybridlab_logo'), size);
if (!ptr) throw new Error('cannot paint the logo sprite');
const w = M.HEAP32[size >> 2], h = M.HEAP32[(size >> 2) + 1];
const logo = M.HEAPU8.slice(ptr, ptr + w * h * 4);

// The logo scaled (bilinear) into a square of `side` pixels, `share` of it wide, over the background.
function icon(side, share) {
  const px = Buffer.alloc(side * side * 4);
  const inner = side * share, origin = (side - inner) / 2;
  for (let y = 0; y < side; ++y)
    for (let x = 0; x < side; ++x) {
      const u = ((x + 0.5 - origin) / inner) * w - 0.5, v = ((y + 0.5 - origin) / inner) * h - 0.5;
      let c = [0, 0, 0, 0];
      if (u > -1 && v > -1 && u < w && v < h) {
        const x0 = Math.floor(u), y0 = Math.floor(v), fx = u - x0, fy = v - y0;
        const at = (xx, yy, k) => (xx < 0 || yy < 0 || xx >= w || yy >= h ? 0 : logo[(yy * w + xx) * 4 + k]);
        c = [0, 1, 2, 3].map((k) => at(x0, y0, k) * (1 - fx) * (1 - fy) + at(x0 + 1, y0, k) * fx * (1 - fy) +
                                    at(x0, y0 + 1, k) * (1 - fx) * fy + at(x0 + 1, y0 + 1, k) * fx * fy);
      }
      const a = c[3] / 255, o = (y * side + x) * 4;
      for (let k = 0; k < 3; ++k) px[o + k] = Math.round(c[k] * a + BACKGROUND[k] * (1 - a));
      px[o + 3] = 255;
    }
  return png(side, side, px);
}

function crc32(buf) {
  let c, crc = 0xffffffff;
  for (let n = 0; n < buf.length; ++n) {
    c = (crc ^ buf[n]) & 0xff;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    crc = (crc >>> 8) ^ c;
  }
  return (crc ^ 0xffffffff) >>> 0;
}
function chunk(type, data) {
  const len = Buffer.alloc(4); len.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type), data]);
  const crc = Buffer.alloc(4); crc.writeUInt32BE(crc32(body));
  return Buffer.concat([len, body, crc]);
}
function png(width, height, rgba) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0); header.writeUInt32BE(height, 4);
  header[8] = 8; header[9] = 6;
  const rows = Buffer.alloc((width * 4 + 1) * height);
  for (let y = 0; y < height; ++y) rgba.copy(rows, y * (width * 4 + 1) + 1, y * width * 4, (y + 1) * width * 4);
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header),
                        chunk('IDAT', deflateSync(rows, { level: 9 })), chunk('IEND', Buffer.alloc(0))]);
}

mkdirSync(path.join(out, 'icons'), { recursive: true });
writeFileSync(path.join(out, 'icons/icon-192.png'), icon(192, 0.86));
writeFileSync(path.join(out, 'icons/icon-512.png'), icon(512, 0.86));
writeFileSync(path.join(out, 'icons/icon-512-maskable.png'), icon(512, 0.62));
